#include "puzzle/HintPopup.h"

#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/GlobalValue.h"
#include "gameui/CoinArea.h"
#include "gameui/PopupManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "puzzle/InGameController.h"
#include "puzzle/SolvingArea.h"

void HintPopup::PreInit() {
    BasePopup::PreInit();
    if (descText)
        descText->text =
            GameUtil::GetFormattedTextValue("useHintDesc", GlobalValue::hintCost, descText.get());
    if (costText)
        costText->text = GameUtil::GetFormattedTextValue("coin", GlobalValue::hintCost, costText.get());
    if (noText) noText->text = GameUtil::GetTextValue("close", noText.get());
    StageTheme theme = GameColor::GetCurrTheme();
    if (buyButton) buyButton->color = (*theme.buttons)[0];
    if (noButton) noButton->color = theme.bg;
    if (titleText) titleText->color = theme.bg;
}

bool HintPopup::UseHint() {
    if (useHint) return useHint();
    SolvingArea* solving = InGameController::Instance()->solvingArea.get();
    return solving && solving->UseHint();
}

void HintPopup::OnPressedBuyButton() {
    // The hint button tested the price already; coins may have changed since.
    CoinArea* coins = CoinArea::Instance();
    if (coins->currCoin() >= GlobalValue::hintCost && UseHint())
        coins->AddCoinAndApply(-GlobalValue::hintCost, {0, 0}, false);
    PopupManager::Instance()->OnPressedDimming();
}

void HintPopup::OnPressedNoButton() { PopupManager::Instance()->OnPressedDimming(); }
