/*
 * Turns each move between screens into a load by screen name, recording first what the next screen
 * will read.
 */
#include "frame/ScreenFlow.h"

#include "platform/core/ScreenManager.h"

void ScreenFlow::Begin() { screens_.Activate(SceneTypeName(SceneType::Splash)); }

void ScreenFlow::ToSplash() { Load(SceneType::Splash); }

void ScreenFlow::RestartAfterCloudQuestion() { Load(SceneType::Splash); }

void ScreenFlow::ToLoadingThenStageSelect() {
    // Set before the load, because the loading screen reads it to choose what to load.
    behindLoading_ = SceneType::SelectStage;
    Load(SceneType::Loading);
}

void ScreenFlow::ToLevelSelect(StageLevel at) {
    // Stored before the load, so the new screen finds its place when it starts.
    place_ = at;
    Load(SceneType::SelectLevel);
}

void ScreenFlow::PlayLevel(StageLevel at) {
    place_ = at;
    Load(SceneType::InGame);
}

void ScreenFlow::BackToStageSelect() { Load(SceneType::SelectStage); }

std::shared_ptr<ScreenLoad> ScreenFlow::LoadBehindLoading() {
    return screens_.LoadScreenAsync(SceneTypeName(behindLoading_));
}

void ScreenFlow::Load(SceneType screen) { screens_.LoadScreen(SceneTypeName(screen)); }
