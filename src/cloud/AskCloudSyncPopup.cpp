#include "cloud/AskCloudSyncPopup.h"

#include "cloud/CheckCloudActivatePopup.h"
#include "cloud/CloudServiceManager.h"
#include "frame/CountryManager.h"
#include "frame/GameColor.h"
#include "frame/ScreenFlow.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Runtime.h"
#include "platform/text/Localization.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"

void AskCloudSyncPopup::PreInit() {
    ThemedPopup::PreInit();
    if (!_descText) return;
    // The question is a cloud term, asked the same way on every platform.
    _descText->text = CloudTerm("askSyncDesc_And", *_descText);
}

void AskCloudSyncPopup::OnPrssedYesButton() {
    GameContext& game = GameContext::Of(runtime());
    game.popups.PopHidePopup();
    game.Get<CloudServiceManager>().RecoverCloudData();
    // The splash starts the flow again on the new data.
    game.Get<ScreenFlow>().RestartAfterCloudQuestion();
}

void AskCloudSyncPopup::OnPressedNoButton() {
    GameContext& game = GameContext::Of(runtime());
    game.popups.PopHidePopup();
    game.Get<CloudServiceManager>().KeepDeviceData();
}

Color AskCloudSyncPopup::BandColor() const { return (*GameColor::GetCurrTheme(runtime()).buttons)[0]; }
