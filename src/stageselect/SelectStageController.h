#pragma once
#include "frame/IBackable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CoinArea;
class StageScrollView;
class Toggle;

// The controller of the stage selection, the hub of the game: sets the screen up when it starts
// and handles its buttons. It belongs to the screen and goes with it; the back key quits the app,
// on a desktop after asking.
class SelectStageController : public Component, public IBackable {
public:
    Ref<StageScrollView> stageSV;
    Ref<Toggle> toggle;
    Ref<CoinArea> coinArea;
    // The cross-promotion views that the first visit of a run waits to fill.
    Ref<Object> crossInter;
    Ref<Object> crossVideo;

    // The screen start, once the builder has set every field (the screen is current from here).
    void Awake() override;
    // Starts the selected stage: on to its level selection.
    void OnPressedStart();
    void OnPressedHelp();
    void OnPressedCredit();
    void OnPressedCollect();
    // Stores the sound setting (sent to the cloud too) and applies it.
    void OnPressedSoundOnOff(bool isOn);
    void OnBack() override;
    // A developer's button: only says what it would do.
    void OnPressedDeleteCLoudData();
    // True when the selected stage can start; logs why not.
    bool CanPressStartButton();

    // Visits of the level selection stop counting here.
    static constexpr int kMaxVisitCount = 9;

private:
    // The first visit of a run starts the cross-promotion waits for its two views here; they end
    // with the screen.
    void StartCrossPromotionWaits();
};
