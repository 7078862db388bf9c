#pragma once

// A room above the frame that joins the start-up (the reminders, the cloud, the free-coin videos,
// the cross-promotion): the splash and loading screens call these at their fixed steps, in the order
// the participants joined.
class StartupParticipant {
public:
    virtual ~StartupParticipant() = default;
    // Once per run, when the first splash starts, after the tween facility.
    virtual void OnFirstSplash() {}
    // Whenever the splash or the loading screen starts.
    virtual void OnStartScreen() {}
    // When the loading screen starts on its way to the stage select.
    virtual void OnLoadingToStageSelect() {}
};
