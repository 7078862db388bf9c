/*
 * Shows and hides a popup through one CanvasGroup while its object stays active; PreInit has to
 * find or add that group first, as SetGroup does nothing without it.
 */
#include "gameui/BasePopup.h"

#include "frame/GameUtil.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

void BasePopup::PreInit() {
    if (titleText && !titleTextKey.empty())
        titleText->text = GameUtil::GetTextValue(titleTextKey, titleText.get());
    group_ = object()->GetComponent<CanvasGroup>();
    if (!group_) group_ = object()->AddComponent<CanvasGroup>();
    object()->SetActive(true);
    SetGroup(false);
}

void BasePopup::ShowPopup() {
    SetGroup(true);
    // Comes before ShowDone, so that routines an override starts there are not stopped along with
    // the old ones.
    StopAllRoutines();
    ShowDone();
    isShown_ = true;
}

void BasePopup::HidePopup() {
    isShown_ = false;
    SetGroup(false);
}

void BasePopup::SetGroup(bool isEnable) {
    if (!group_) return;
    group_->alpha = isEnable ? 1.f : 0.f;
    group_->interactable = isEnable;
    group_->blocksRaycasts = isEnable;
}

void BasePopup::OnPressedClose() { GameContext::Of(runtime()).popups.PopHidePopup(); }
