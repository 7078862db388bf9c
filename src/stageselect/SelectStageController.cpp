/*
 * Runs the stage selection: Awake prepares the screen once, and the handlers answer its buttons
 * and the back key. Awake first brings the saved challenging level within the current stage list,
 * then hands that same value to the screen flow and the coin area, sets up popups and the strip,
 * and last shows any notices due. Pressing start takes the selected index from the strip, checks
 * it against the stage count and the saved progress, and passes it on to the level selection.
 */
#include "stageselect/SelectStageController.h"

#include "crosspromotion/CrossPromotionViews.h"
#include "crosspromotion/NewCrossPromotionManager.h"

#include "base/CountryType.h"
#include "cloud/CloudServiceManager.h"
#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "frame/SceneType.h"
#include "frame/ScreenFlow.h"
#include "frame/SoundManager.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/StageMapManager.h"
#include "rewards/ADManager.h"
#include "stageselect/StageScrollView.h"

void SelectStageController::Awake() {
    GameContext& game = GameContext::Of(runtime());
    ScreenFlow& flow = game.Get<ScreenFlow>();
    game.country.SetLanguage();
    game.sound.PlayBGM();
    game.Get<ADManager>().ResetCoinAdButtons();

    // A content update may have taken stages away: the challenging level stays within the list.
    PlayerPrefsManager& store = game.store;
    // A local copy, corrected below; the rest of Awake uses it, so the screen stays within the
    // list even when the save fails.
    StageLevel last = store.GetLastStageLevel();
    const int stageCnt = game.stageMaps.GetStageCnt(game.country.currCountryType());
    // The limit is the count itself, one past the last index: with 10 stages a saved 12 becomes
    // 10, while a saved 10 is kept.
    if (last.stageIdx > stageCnt) {
        last.stageIdx = stageCnt;
        if (!store.SetLastStageLevel(last.stageIdx, last.levelIdx))
            Log::Info("[QZ] the challenging level within the stages is held until a save goes through");
    }
    flow.SetPlace(last);

    if (CoinArea* coins = coinArea.get()) coins->InitCoinArea(last.stageIdx);
    // The popups are set up for this screen before the ShowPopup calls further down.
    game.popups.InitPopups(SceneType::SelectStage, object());
    PushScreenBack(*this, *this);
    if (auto* scaler = object()->GetComponent<CanvasScaler>())
        scaler->matchWidthOrHeight = GameUtil::GetScaleMatch(runtime().device);

    if (StageScrollView* sv = stageSV.get()) sv->InitStageScrollView();

    // The toggle tells OnPressedSoundOnOff when this changes it.
    if (Toggle* t = toggle.get()) t->SetIsOn(store.GetSoundSetting());

    // The notice depends on the country of the system language, not on the content language in
    // use.
    if (flow.TakeFirstStart()) {
        if (GameUtil::IsSelectLanguegePackCountry(game.country.GetCountryBySystemLanguage()))
            game.popups.ShowPopup(PopupType::SettingTuto);
    }
    // Tested apart from the first start above, so one visit can both show the settings notice and
    // start the promotion waits.
    if (flow.TakeFirstAccess()) StartCrossPromotionWaits();
    // Unreferenced rasters need no call: the sprite cache lets go of what is not drawn on its own.
    if (game.Get<CloudServiceManager>().TakeAskOnStageSelect())
        game.popups.ShowPopup(PopupType::AskCloudSyncPopup);
}

void SelectStageController::StartCrossPromotionWaits() {
    // Routines of this screen: leaving it before the load ends leaves both unregistered this run.
    NewCrossPromotion::CrossViews views = NewCrossPromotion::BuildCrossViews(runtime());
    auto& manager = GameContext::Of(runtime()).Get<NewCrossPromotion::NewCrossPromotionManager>();
    StartRoutine(manager.WaitForSetNewInter(views.inter, true));
    StartRoutine(manager.WaitForSetNewVideo(views.video, true));
}

// Two limits apply. With 10 stages, index 10 is refused because the last stage is 9; with saved
// progress at stage 4, index 5 is refused, while 4 and below can start. Without a strip the index
// counts as 0.
bool SelectStageController::CanPressStartButton() {
    GameContext& game = GameContext::Of(runtime());
    const int idx = stageSV ? stageSV->GetStageIdx() : 0;
    const int stageCnt = game.stageMaps.GetStageCnt(game.country.currCountryType());
    if (idx >= stageCnt) {
        Log::Info("Can't stage load!");
        return false;
    }
    // Progress is read from the store on each press, not from the copy Awake corrected.
    if (game.store.GetLastStageLevel().stageIdx < idx) {
        Log::Info("LastStage is lower than currStageIdx");
        return false;
    }
    return true;
}

void SelectStageController::OnPressedStart() {
    if (!CanPressStartButton()) return;
    GameContext& game = GameContext::Of(runtime());
    game.sound.PlayEffect(EffectSound::Touch);
    PlayerPrefsManager& store = game.store;
    // The test includes the maximum: a stored 9 is still added to, and 10 is the first count left
    // alone.
    if (store.GetVisitedSelectLevel() <= kMaxVisitCount) store.AddVisitedSelectLevel(1, true);
    ScreenFlow& flow = game.Get<ScreenFlow>();
    // Only the stage changes here; the level index is carried over from the flow's current place,
    // which Awake set from the saved level.
    flow.ToLevelSelect({stageSV ? stageSV->GetStageIdx() : 0, flow.Place().levelIdx});
}

void SelectStageController::OnPressedHelp() {
    GameContext& game = GameContext::Of(runtime());
    game.popups.ShowPopup(PopupType::TutorialPopup);
    game.sound.PlayEffect(EffectSound::Touch);
}

void SelectStageController::OnPressedCredit() {
    GameContext& game = GameContext::Of(runtime());
    game.popups.ShowPopup(PopupType::CreditPopup);
    game.sound.PlayEffect(EffectSound::Touch);
}

void SelectStageController::OnPressedCollect() {
    GameContext& game = GameContext::Of(runtime());
    game.popups.ShowPopup(PopupType::CollectPopup);
    game.sound.PlayEffect(EffectSound::Touch);
}

void SelectStageController::OnPressedSoundOnOff(bool isOn) {
    GameContext& game = GameContext::Of(runtime());
    // ApplySetting is given no value, so the new setting is stored before it is called.
    game.store.SetSoundSetting(isOn, true);
    game.sound.ApplySetting();
}

void SelectStageController::OnBack() {
    GameContext& game = GameContext::Of(runtime());
    game.sound.PlayEffect(EffectSound::Touch);
    // The screens that build the quit question (the desktop's) ask; a phone quits at once.
    if (game.popups.IsInPopupDic(PopupType::AskQuitPopup)) {
        game.popups.ShowPopup(PopupType::AskQuitPopup);
        // The action has left the back-key stack: it goes back under the question, so that the
        // key after a No asks again.
        PushScreenBack(*this, *this);
        // Without this return the app would quit while the question is still opening.
        return;
    }
    runtime().Quit();
}

void SelectStageController::OnPressedDeleteCLoudData() { Log::Info("[QZ] DELETE ALL CLOUD KEY!!"); }
