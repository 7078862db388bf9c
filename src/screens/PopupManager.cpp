// Placeholder bodies so the rooms that call the popup manager build; the popup framework replaces them.
#include "screens/PopupManager.h"

void PopupManager::Awake() { AwakeAsPersistent(); }
void PopupManager::Update() {}
void PopupManager::InitPopups(SceneType, Object*) {}
void PopupManager::ShowPopup(PopupType) {}
void PopupManager::ShowLackCoinPopup() {}
void PopupManager::ShowTutorialPopup(int) {}
void PopupManager::ShowCollectDonePopup(int, SolvingArea*) {}
void PopupManager::PopHidePopup() {}
bool PopupManager::IsInPopupDic(PopupType) const { return false; }
void PopupManager::OnPressedDimming() { PopHidePopup(); }
BasePopup* PopupManager::Popup(PopupType) const { return nullptr; }
