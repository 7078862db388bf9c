#pragma once
#include <string>
#include <vector>

#include "frame/IBackable.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Brimvale;
class CoinArea;
class Image;
class Text;

// The level select screen's controller: sets the screen up when it starts (the stage's tower, its
// popups, the coins, the free-coin offer) and takes the back key back to the stage select.
class SelectLevelController : public Component, public IBackable {
public:
    // The screen's backdrop, painted in the theme's bg colour.
    Ref<Image> background;
    // The object the stage's tower is put under.
    Ref<Object> canvas;
    Ref<Text> stageText;
    // The pill behind the stage's title, as wide as the title (may be absent).
    Ref<Image> titlePill;
    // Buttons of the top bar painted in the theme's button colour.
    std::vector<Ref<Image>> coloringButtons;
    // The screen's coins.
    Ref<CoinArea> coinArea;
    // Where the tower sits under `canvas`.
    static constexpr float kTowerY = 10;
    // The canvas blend on narrow screens.
    static constexpr float kNarrowBlend = 0.66f;

    void Start() override;
    void OnBack() override;

    // The tower built at the start (empty before).
    Brimvale* brimvale() const { return brimvale_.get(); }
    // The template name of a stage's tower ("Stages/Stage1_new" for stage index 0).
    static std::string TowerTemplate(int stageIdx);

private:
    // Sizes the stage's title to its row and its pill to the title.
    void FitTitle();
    // Builds the current stage's tower under `canvas`.
    void InitStageLevelScene();
    // Shows the free-coin offer on the second visit, and then at most once a day with a video ready.
    void ShowCoinAdOffer();
    Ref<Brimvale> brimvale_;
};
