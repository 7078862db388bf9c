#include "gameui/CloudQuestionKey.h"

#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Runtime.h"

void CloudQuestionKey::Update() {
    // Every desktop keyboard has an F: only a developer's run (--debug) takes it.
    if (runtime().input.fKeyDown && runtime().device.debugKeys)
        GameContext::Of(runtime()).popups.ShowPopup(PopupType::AskCloudSyncPopup);
}
