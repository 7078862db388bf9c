/*
 * Takes the in-game screen from set-up through each level to the result view. Awake labels and
 * paints the screen once; StartGame then runs for every level, reading the place from ScreenFlow,
 * laying out the grid and opening play. ClearGame closes play, stores the clear and starts a
 * routine that waits for the effects and the collecting popup before it swaps the grid for the
 * result. The result view's next button can lead back into StartGame without another Awake, so
 * whatever changes from level to level has to be set there.
 */
#include "puzzle/InGameController.h"

#include <algorithm>

#include "rewards/CoolTimeButton.h"
#include "rewards/ShopPopup.h"
#include "tutorials/TutorialPopup.h"

#include <cstdio>

#include "base/CountryType.h"
#include "frame/CountryManager.h"
#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/GlobalValue.h"
#include "frame/SceneType.h"
#include "frame/ScreenFlow.h"
#include "frame/SoundManager.h"
#include "frame/TextFit.h"
#include "frame/Toast.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/text/CultureCase.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/SolvingArea.h"
#include "puzzle/model/StageMapManager.h"
#include "result/ResultScene.h"
#include "rewards/ADManager.h"

namespace {
// The captions of the hint and free-coin buttons: their size, and the least they shrink to.
constexpr float kCaptionSize = 30, kCaptionMinSize = 22;
} // namespace

void InGameController::Awake() {
    GameContext& game = GameContext::Of(runtime());
    const int stage = game.Get<ScreenFlow>().Place().stageIdx;
    game.Get<ADManager>().ResetCoinAdButtons();
    game.country.SetLanguage();
    StageTheme theme = GameColor::GetTheme(stage);
    if (Image* bg = background.get()) bg->color = theme.bg;
    if (CoinArea* coins = game.FindInScreen<CoinArea>()) coins->InitCoinArea(stage);
    game.popups.InitPopups(SceneType::InGame, object());
    game.toasts.InitToastMgr();
    PushScreenBack(*this, *this);
    if (auto* scaler = object()->GetComponent<CanvasScaler>())
        scaler->matchWidthOrHeight = GameUtil::GetScaleMatch(runtime().device);
    if (ResultScene* result = resultScene.get()) result->PreInitResultScene();
    if (Text* t = adCostText.get()) {
        // Sixteen bytes cover the longest text, a plus sign, eleven characters of a 32-bit int and
        // the closing null. An adCost of 20 reads "+20".
        char cost[16];
        std::snprintf(cost, sizeof cost, "+%d", GlobalValue::adCost);
        t->text = cost;
    }
    if (Text* t = freeBtnText.get()) t->text = GameUtil::GetTextValue("watch", t);
    if (Text* t = hintBtnText.get()) t->text = GameUtil::GetTextValue("hint", t);
    // Side by side in the bar, the two captions read at one size.
    (void)TextFit::ShareOneLineSize({hintBtnText.get(), freeBtnText.get()}, kCaptionSize, kCaptionMinSize,
                                    kCaptionMinSize, kCaptionMinSize);
    for (auto& img : coloringButtons)
        if (img) img->color = (*theme.buttons)[0];
    // Once it has its label and colour: at the day's cap it greys, as the shop's free-coin row does.
    if (Image* b = freeBtn.get())
        b->object()->AddComponent<CoolTimeButton>()->InitCoolTimeButton(b, freeBtnText.get());
}

void InGameController::Start() { StartGame(); }

void InGameController::StartGame() {
    GameContext& game = GameContext::Of(runtime());
    // The level is the flow's: the one the level select opened, or the next one played here.
    const StageLevel here = game.Get<ScreenFlow>().Place();
    // ReleaseGame hid this view when the previous level ended, so it has to be shown again.
    if (Object* view = inGameScene.get()) view->SetActive(true);
    StageMapManager& maps = game.stageMaps;
    // The grid is required here, unlike the texts and the result view, which may be left unset.
    solvingArea->InitSolvingArea(maps.GetStageMap(here.stageIdx, here.levelIdx),
                                 maps.GetAnswer(here.stageIdx, here.levelIdx));
    SetTutorial();
    // Level indices count from zero, so levelIdx 4 is shown as level 5.
    if (Text* t = stageText.get())
        t->text =
            CultureCase::ToUpperUtf8(GameUtil::GetFormatedTextValue("levelButton", here.levelIdx + 1, t),
                                     runtime().device.languageTag);
    // Raised only after the grid has been laid out, since blocks and buttons react as soon as it
    // is true.
    isPlaying_ = true;
    if (ResultScene* result = resultScene.get()) result->levelStartedAt = runtime().time.time;

    // The once-only notices of the languages whose puzzles work differently.
    PlayerPrefsManager& store = game.store;
    // In each case the place is compared first, so the store is asked only at the notice's own
    // level.
    switch (game.country.currCountryType()) {
    case CountryType::SimpleChniese:
        if (here == GlobalValue::chnNoticeSL && store.GetCanChineseSpecialTuto())
            game.popups.ShowPopup(PopupType::SimpleChineseTuto);
        break;
    case CountryType::TraditionalChniese:
        if (here == GlobalValue::chnNoticeSL && store.GetCanChineseSpecialTuto())
            game.popups.ShowPopup(PopupType::TraditionalChineseTuto);
        break;
    case CountryType::Korean:
        if (here == GlobalValue::korNoticeSL && store.GetCanKoreanSpecialTuto())
            game.popups.ShowPopup(PopupType::KoreanTuto);
        break;
    default:
        break;
    }
}

void InGameController::SetTutorial() {
    GameContext& game = GameContext::Of(runtime());
    TutorialStep step = GameUtil::IsTutorialLevel(runtime(), game.Get<ScreenFlow>().Place());
    // A tutorial shows only when the level's step is exactly the stored one. With step 1 stored, a
    // level of step 2 shows nothing, which keeps the steps in order.
    if (static_cast<int>(step) != game.store.GetTutorialStep()) return;
    // Tested after the match: once the stored step is AllClear there is nothing to show, and the
    // number must not move past it.
    if (step == TutorialStep::AllClear) return;
    ShowTutorialPopup(game.popups, static_cast<int>(step));
    // Showing step 2 stores 3, so playing the same level again no longer matches and the popup
    // does not return.
    game.store.SetTutorialStep(static_cast<int>(step) + 1, true);
}

void InGameController::ClearGame(bool isCollectEffect) {
    // Lowered first, so reset, hint, collection and free-coin presses do nothing while the clear
    // routine runs.
    isPlaying_ = false;
    // Stored before any pause: back pressed during the clear routine, or a kill, keeps the clear,
    // its reward and the hints it paid for.
    if (ResultScene* result = resultScene.get()) result->StoreClear();
    StartRoutine(ClearInGameScene(isCollectEffect));
}

Routine InGameController::ClearInGameScene(bool isCollectEffect) {
    GameContext::Of(runtime()).toasts.ResetMessageQueue();
    // With the default delays this waits 0.6 s, or 0.6 + 1.2 = 1.8 s when a collect effect has to
    // play out.
    co_await WaitForSeconds{endDelay + (isCollectEffect ? effDelay : 0.f)};
    solvingArea->ShowCollectingDonePoup();
    // Checks once a frame until the collecting part has its result; if it is not waiting at all,
    // the routine goes straight on.
    while (solvingArea && solvingArea->collecting().isWaitingResult())
        co_await NextFrame{};
    ReleaseGame();
    if (ResultScene* result = resultScene.get()) result->InitResultScene();
}

// Leaves isPlaying_ alone, as ClearGame has already lowered it by the time the clear routine gets
// here.
void InGameController::ReleaseGame() {
    if (SolvingArea* grid = solvingArea.get()) grid->ReleaseSolvingArea();
    if (Object* view = inGameScene.get()) view->SetActive(false);
}

void InGameController::OnResetButton() {
    if (!isPlaying_) return;
    GameContext& game = GameContext::Of(runtime());
    game.sound.PlayEffect(EffectSound::Touch);
    // Messages still queued belong to the attempt being thrown away.
    game.toasts.ResetMessageQueue();
    solvingArea->ResetTextBlocks();
}

void InGameController::OnPressedHintButton() {
    if (!isPlaying_) return;
    GameContext& game = GameContext::Of(runtime());
    // Only a balance below the price is turned away, and nothing is charged here: the popup takes
    // the price once a letter has been revealed.
    if (game.InScreen<CoinArea>().currCoin() < GlobalValue::hintCost) {
        ShowLackCoinPopup(game.popups);
        return;
    }
    game.sound.PlayEffect(EffectSound::Touch);
    game.popups.ShowPopup(PopupType::HintPopup);
}

void InGameController::OnPressedCollectButton() {
    if (!isPlaying_) return;
    GameContext& game = GameContext::Of(runtime());
    game.sound.PlayEffect(EffectSound::Touch);
    game.popups.ShowPopup(PopupType::CollectPopup);
}

void InGameController::OnPressedShowAdButton() {
    if (!isPlaying_) return;
    GameContext& game = GameContext::Of(runtime());
    game.sound.PlayEffect(EffectSound::Touch);
    game.popups.ShowPopup(PopupType::ShowAdPopup);
}

// Does not test isPlaying_, unlike the button handlers above, so back also works during the clear
// routine and over the result view.
void InGameController::OnBack() {
    GameContext& game = GameContext::Of(runtime());
    game.toasts.ResetMessageQueue();
    ScreenFlow& flow = game.Get<ScreenFlow>();
    // The current place is passed along, so the level select is told which level the player came
    // from.
    flow.ToLevelSelect(flow.Place());
    if (ResultScene* result = resultScene.get()) result->ReleaseResultScene();
}
