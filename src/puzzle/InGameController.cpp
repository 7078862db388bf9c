// Placeholder bodies so the rooms that call the controller build; the in-game screen replaces them.
#include "puzzle/InGameController.h"

void InGameController::Awake() {}
void InGameController::Start() {}
void InGameController::StartGame() { isPlaying_ = true; }
void InGameController::ClearGame(bool) { isPlaying_ = false; }
void InGameController::ReleaseGame() {}
void InGameController::OnResetButton() {}
void InGameController::OnPressedHintButton() {}
void InGameController::OnPressedCollectButton() {}
void InGameController::OnPressedShowAdButton() {}
void InGameController::OnBack() {}
Routine InGameController::ClearInGameScene(bool) { co_return; }
void InGameController::SetTutorial() {}
