#pragma once
#include <string>
#include <vector>

#include "frame/IBackable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class SolvingArea;
class ResultScene;
class Image;
class Text;

// The controller of the in-game screen: sets the screen up, starts each level, handles the
// playing view's buttons and, when the grid reports the last answer, runs the clear routine that
// hands over to the result view. It belongs to the in-game screen and goes with it.
class InGameController : public Component, public IBackable {
public:
    Ref<SolvingArea> solvingArea;
    Ref<Object> inGameScene;
    // The screen's backdrop, painted in the theme's bg colour (what the camera clears to).
    Ref<Image> background;
    Ref<ResultScene> resultScene;
    std::vector<Ref<Image>> coloringButtons;
    Ref<Text> adCostText;
    Ref<Text> stageText;
    Ref<Text> freeBtnText;
    // The free-coin button; it greys while no video can be shown.
    Ref<Image> freeBtn;
    Ref<Text> hintBtnText;
    float endDelay = 0.6f;
    float effDelay = 1.2f;

    // True while a level is in play; blocks and buttons react only then.
    bool isPlaying() const { return isPlaying_; }

    void Awake() override;
    void Start() override;
    // Starts the level at the current position.
    void StartGame();
    // The grid found the last answer: stops the play and runs the clear routine.
    void ClearGame(bool isCollectEffect);
    // Releases the grid and hides the playing view.
    void ReleaseGame();
    void OnResetButton();
    void OnPressedHintButton();
    void OnPressedCollectButton();
    void OnPressedShowAdButton();
    void OnBack() override;

protected:
    // Puts a level in play or out of it without the rest of StartGame (tests of the grid alone).
    void SetPlaying(bool on) { isPlaying_ = on; }

private:
    Routine ClearInGameScene(bool isCollectEffect);
    void SetTutorial();
    bool isPlaying_ = false;
};
