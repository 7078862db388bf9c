#include "gameui/CloudQuestionKey.h"

#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Runtime.h"

void CloudQuestionKey::Update() {
    if (runtime().input.fKeyDown) GameContext::Of(runtime()).popups.ShowPopup(PopupType::AskCloudSyncPopup);
}
