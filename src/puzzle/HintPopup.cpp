/*
 * Fills the popup's texts and theme colours and sells one hint. Buying checks the coins, tries to
 * reveal a letter and takes the price only if that worked. The reveal goes through the useHint
 * callback when one is set, otherwise through the grid of the in-game screen.
 */
#include "puzzle/HintPopup.h"

#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/GlobalValue.h"
#include "frame/Toast.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "puzzle/InGameController.h"
#include "puzzle/SolvingArea.h"

void HintPopup::PreInit() {
    BasePopup::PreInit();
    if (descText)
        descText->text = GameUtil::GetFormatedTextValue("useHintDesc", GlobalValue::hintCost, descText.get());
    if (costText)
        costText->text = GameUtil::GetFormatedTextValue("coin", GlobalValue::hintCost, costText.get());
    if (noText) noText->text = GameUtil::GetTextValue("close", noText.get());
    StageTheme theme = GameColor::GetCurrTheme(runtime());
    if (buyButton) buyButton->color = (*theme.buttons)[0];
    if (noButton) noButton->color = theme.bg;
    if (titleText) titleText->color = theme.bg;
}

bool HintPopup::UseHint() {
    if (useHint) return useHint();
    InGameController* controller = GameContext::Of(runtime()).FindInScreen<InGameController>();
    SolvingArea* solving = controller ? controller->solvingArea.get() : nullptr;
    // Without a controller or a grid the answer is false, and the caller then takes no coins.
    return solving && solving->UseHint();
}

void HintPopup::OnPressedBuyButton() {
    // The hint button tested the price already; coins may have changed since.
    GameContext& game = GameContext::Of(runtime());
    CoinArea& coins = game.InScreen<CoinArea>();
    // A balance equal to the price is enough.
    if (coins.currCoin() >= GlobalValue::hintCost) {
        // The reveal comes before the payment because its result decides whether anything is
        // charged.
        if (UseHint())
            coins.AddCoinAndApply(-GlobalValue::hintCost, {0, 0}, false);
        else
            game.toasts.PushMessage("allLettersShown"); // nothing left to reveal, nothing paid
    }
    game.popups.OnPressedDimming();
}

void HintPopup::OnPressedNoButton() { GameContext::Of(runtime()).popups.OnPressedDimming(); }
