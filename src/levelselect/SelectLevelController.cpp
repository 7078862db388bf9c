/*
 * Runs the level select screen from its start to the way back. Start paints the stage's theme and
 * title, registers for the back key, builds the tower, readies the popups and coins, fits the
 * title, and last of all may offer free coins. The stage comes from ScreenFlow's place each time
 * it is needed, so the place must be set before this screen starts.
 */
#include "levelselect/SelectLevelController.h"

#include <algorithm>

#include "frame/CountryManager.h"
#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/GlobalValue.h"
#include "frame/SceneType.h"
#include "frame/ScreenFlow.h"
#include "frame/SoundManager.h"
#include "frame/StageTitle.h"
#include "frame/TextFit.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "gameui/PopupType.h"
#include "levelselect/Brimvale.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/storage/DateTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "rewards/ADManager.h"

// The screen's registration uses this same function, so the names agree. Template names count from
// 1, indices from 0.
std::string SelectLevelController::TowerTemplate(int stageIdx) {
    return "Stages/Stage" + std::to_string(stageIdx + 1) + "_new";
}

namespace {
// The stage's title: its size, the least it shrinks to, and the pill's room beyond its ends.
constexpr float kTitleSize = 44, kTitleMinSize = 28, kTitlePillPad = 56;
} // namespace

void SelectLevelController::Start() {
    GameContext& game = GameContext::Of(runtime());
    game.Get<ADManager>().ResetCoinAdButtons();
    game.country.SetLanguage();

    const int stage = game.Get<ScreenFlow>().Place().stageIdx;
    const StageTheme theme = GameColor::GetTheme(stage);
    if (Image* bg = background.get()) bg->color = theme.bg;
    // The title's pill is in this list too, so it ends up in the button colour rather than the one
    // it was built with.
    for (auto& b : coloringButtons)
        if (b) b->color = (*theme.buttons)[0];
    if (Text* t = stageText.get())
        t->text = StageTitle(stage, ChineseStagePhone(game.country), StageTitlePlace::Alone, *t);

    PushScreenBack(*this, *this);

    InitStageLevelScene();

    // Has to precede ShowCoinAdOffer, which may open a popup within this same start.
    game.popups.InitPopups(SceneType::SelectLevel, object());
    if (CoinArea* coins = coinArea.get()) coins->InitCoinArea(stage);

    // The blend changes the canvas size in units, so it is set before FitTitle measures the title
    // against it.
    if (GameUtil::GetScaleMatch(runtime().device) <= 0.1f)
        if (auto* scaler = object()->GetComponent<CanvasScaler>()) scaler->matchWidthOrHeight = kNarrowBlend;
    FitTitle();

    ShowCoinAdOffer();
    // The platform keeps no assets that a screen could hand back: the sprite cache evicts on its
    // own budget, so there is nothing to release here.
}

void SelectLevelController::FitTitle() {
    Text* t = stageText.get();
    if (!t) return;
    // Measured against the canvas as this screen's blend sizes it, before the first frame lays it out.
    if (auto* canvas = object()->GetComponent<Canvas>())
        canvas->FitToScreen({float(runtime().device.screenWidth), float(runtime().device.screenHeight)});
    TextFit::ShrinkThenWrap(*t, kTitleSize, kTitleMinSize, kTitleMinSize);
    // A title too long for one line counts as the row's width, so the pill never outgrows the row
    // by more than its padding: a 300 wide title gets 356.
    if (Image* pill = titlePill.get())
        pill->rect().sizeDelta.x = std::min(TextFit::OneLineWidth(*t), t->rect().Size().x) + kTitlePillPad;
}

void SelectLevelController::InitStageLevelScene() {
    Object* parent = canvas ? canvas.get() : object();
    const int stage = GameContext::Of(runtime()).Get<ScreenFlow>().Place().stageIdx;
    Object* tower = runtime().resources.Instantiate(TowerTemplate(stage), parent);
    // Without a template instance the screen goes on with no tower, and brimvale() stays empty.
    if (!tower) return;
    tower->rect().anchoredPosition = {0, kTowerY};
    if (auto* b = tower->GetComponent<Brimvale>()) {
        brimvale_ = b;
        b->InitBrimvale();
    }
}

void SelectLevelController::ShowCoinAdOffer() {
    GameContext& game = GameContext::Of(runtime());
    PlayerPrefsManager& store = game.store;
    const int visits = store.GetVisitedSelectLevel();
    if (visits < 2) return;
    const DateTime now = store.Now();
    // The second visit gets the offer whether or not a video is ready. Adding a visit here moves
    // the count on, so later starts go by the time since the last offer.
    if (visits == 2) {
        game.popups.ShowPopup(PopupType::CoinAdPopup);
        store.SetCoinAdDateTime(now);
        store.AddVisitedSelectLevel(1, true);
        return;
    }
    const int64_t since = now.ToUnixSeconds() - store.GetCoinAdDateTime().ToUnixSeconds();
    // The time is stored only when the popup is shown, so if no video is ready the offer stays due
    // and the next start tries again.
    if (since > GlobalValue::coinAdPopupDelaySec &&
        game.Get<ADManager>().CanShowAdVideo(RewardVideoType::GetCoinRewardVideox3)) {
        game.popups.ShowPopup(PopupType::CoinAdPopup);
        store.SetCoinAdDateTime(now);
    }
}

// Reached from both the bar's back button and the handler registered in Start.
void SelectLevelController::OnBack() {
    GameContext& game = GameContext::Of(runtime());
    game.sound.PlayEffect(EffectSound::Touch);
    game.Get<ScreenFlow>().BackToStageSelect();
}
