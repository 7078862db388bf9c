/*
 * Answers the quit question: Yes ends the app, No closes only this popup.
 */
#include "stageselect/AskQuitPopup.h"

#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Runtime.h"

void AskQuitPopup::OnPressedYesButton() { runtime().Quit(); }

void AskQuitPopup::OnPressedNoButton() { GameContext::Of(runtime()).popups.Close(*this); }
