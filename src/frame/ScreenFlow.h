#pragma once
#include <memory>
#include <utility>

#include "base/StageLevel.h"
#include "frame/SceneType.h"

class ScreenManager;
struct ScreenLoad;

// The ways the game moves from screen to screen, and where the current screen is. Every screen change
// of the game is one of these moves; the stage and level a screen shows or plays come with the move
// that loads it, and the screens read them here when they start. One per run, in the run's registry.
class ScreenFlow {
public:
    explicit ScreenFlow(ScreenManager& screens) : screens_(screens) {}
    ScreenFlow(const ScreenFlow&) = delete;
    ScreenFlow& operator=(const ScreenFlow&) = delete;

    // The run's first screen, the splash, at once (before the first frame).
    void Begin();
    // The splash again at the end of this frame: the start-up runs over on a new content language.
    void ToSplash();
    // The splash again after the player took the cloud's data: the start-up runs over on that data.
    void RestartAfterCloudQuestion();
    // The loading screen, which then loads the stage select behind its logo.
    void ToLoadingThenStageSelect();
    // The level select of at's stage; on the challenging stage it scrolls to at's level.
    void ToLevelSelect(StageLevel at);
    // The play screen at a level.
    void PlayLevel(StageLevel at);
    // The stage select, which opens at the challenging level.
    void BackToStageSelect();

    // The screen the loading screen stands in front of.
    SceneType BehindLoading() const { return behindLoading_; }
    // Starts the background load of that screen; the loading screen lets it in once its logo has shown.
    std::shared_ptr<ScreenLoad> LoadBehindLoading();

    // Where the current screen is: the stage and level it shows or plays.
    StageLevel Place() const { return place_; }
    // The current screen moved without a load: the stage select opening at the challenging level or
    // following the player's choice, the next level played on the same screen.
    void SetPlace(StageLevel at) { place_ = at; }

    // True until the run's first stage select opens: the start-up's once-per-run steps are still ahead.
    bool FirstAccess() const { return firstAccess_; }
    // The stage select opened; true only the first time in the run.
    bool TakeFirstAccess() { return std::exchange(firstAccess_, false); }
    // Whether the latest splash found no content language stored (the app's first start).
    bool FirstStart() const { return firstStart_; }
    void SetFirstStart(bool firstStart) { firstStart_ = firstStart; }
    // The stage select used the first start (its language tip shows once); true if it was one.
    bool TakeFirstStart() { return std::exchange(firstStart_, false); }

private:
    void Load(SceneType screen);

    ScreenManager& screens_;
    SceneType behindLoading_ = SceneType::SelectStage;
    StageLevel place_;
    bool firstAccess_ = true;
    bool firstStart_ = false;
};
