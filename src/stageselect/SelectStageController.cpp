#include "stageselect/SelectStageController.h"

#include "crosspromotion/CrossPromotionViews.h"
#include "crosspromotion/NewCrossPromotionManager.h"

#include "base/CountryType.h"
#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "frame/GlobalValue.h"
#include "frame/SceneType.h"
#include "frame/SoundManager.h"
#include "gameui/CoinArea.h"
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
    GlobalValue& gv = GlobalValue::Run();
    CountryManager* country = CountryManager::Instance();
    country->SetLanguage();
    SoundManager::Instance()->PlayBGM();
    ADManager::Instance()->ResetCoinAdButtons();

    // A content update may have taken stages away: the challenging level stays within the list.
    PlayerPrefsManager* store = PlayerPrefsManager::Instance();
    StageLevel last = store->GetLastStageLevel();
    const int stageCnt = StageMapManager::Instance()->GetStageCnt(country->currCountryType());
    if (last.stageIdx > stageCnt) {
        last.stageIdx = stageCnt;
        if (!store->SetLastStageLevel(last.stageIdx, last.levelIdx))
            Log::Info("[QZ] the challenging level within the stages is held until a save goes through");
    }
    gv.currStageIdx = last.stageIdx;
    gv.currLevelIdx = last.levelIdx;

    CoinArea::Instance()->InitCoinArea(gv.currStageIdx);
    PopupManager::Instance()->InitPopups(SceneType::SelectStage, object());
    BackKeyManager* back = BackKeyManager::Instance();
    back->InitBackKeyMgr();
    back->PushStack(this);
    if (auto* scaler = object()->GetComponent<CanvasScaler>())
        scaler->matchWidthOrHeight = GameUtil::GetScaleMatch();

    if (StageScrollView* sv = stageSV.get()) sv->InitStageScrollView();

    // The toggle tells OnPressedSoundOnOff when this changes it.
    if (Toggle* t = toggle.get()) t->SetIsOn(store->GetSoundSetting());

    if (gv.isFirstStartApp) {
        gv.isFirstStartApp = false;
        if (GameUtil::IsSelectLanguegePackCountry(country->GetCountryBySystemLanguage()))
            PopupManager::Instance()->ShowPopup(PopupType::SettingTuto);
    }
    if (gv.isFirstAccess) {
        gv.isFirstAccess = false;
        StartCrossPromotionWaits();
    }
    // Unreferenced rasters need no call: the sprite cache lets go of what is not drawn on its own.
    if (gv.willAskSync) {
        gv.willAskSync = false;
        PopupManager::Instance()->ShowPopup(PopupType::AskCloudSyncPopup);
    }
}

void SelectStageController::StartCrossPromotionWaits() {
    // Routines of this screen: leaving it before the load ends leaves both unregistered this run.
    NewCrossPromotion::CrossViews views = NewCrossPromotion::BuildCrossViews(runtime());
    auto* manager = NewCrossPromotion::NewCrossPromotionManager::Instance();
    StartRoutine(manager->WaitForSetNewInter(views.inter, true));
    StartRoutine(manager->WaitForSetNewVideo(views.video, true));
}

bool SelectStageController::CanPressStartButton() {
    const int idx = stageSV ? stageSV->GetStageIdx() : 0;
    const int stageCnt =
        StageMapManager::Instance()->GetStageCnt(CountryManager::Instance()->currCountryType());
    if (idx >= stageCnt) {
        Log::Info("Can't stage load!");
        return false;
    }
    if (PlayerPrefsManager::Instance()->GetLastStageLevel().stageIdx < idx) {
        Log::Info("LastStage is lower than currStageIdx");
        return false;
    }
    return true;
}

void SelectStageController::OnPressedStart() {
    if (!CanPressStartButton()) return;
    SoundManager::Instance()->PlayEffect(EffectSound::Touch);
    GlobalValue::Run().currStageIdx = stageSV ? stageSV->GetStageIdx() : 0;
    PlayerPrefsManager* store = PlayerPrefsManager::Instance();
    if (store->GetVisitedSelectLevel() <= kMaxVisitCount) store->AddVisitedSelectLevel(1, true);
    runtime().screens.LoadScreen(SceneTypeName(SceneType::SelectLevel));
}

void SelectStageController::OnPressedHelp() {
    PopupManager::Instance()->ShowPopup(PopupType::TutorialPopup);
    SoundManager::Instance()->PlayEffect(EffectSound::Touch);
}

void SelectStageController::OnPressedCredit() {
    PopupManager::Instance()->ShowPopup(PopupType::CreditPopup);
    SoundManager::Instance()->PlayEffect(EffectSound::Touch);
}

void SelectStageController::OnPressedCollect() {
    PopupManager::Instance()->ShowPopup(PopupType::CollectPopup);
    SoundManager::Instance()->PlayEffect(EffectSound::Touch);
}

void SelectStageController::OnPressedSoundOnOff(bool isOn) {
    PlayerPrefsManager::Instance()->SetSoundSetting(isOn, true);
    SoundManager::Instance()->ApplySetting();
}

void SelectStageController::OnBack() {
    SoundManager::Instance()->PlayEffect(EffectSound::Touch);
    runtime().Quit();
}

void SelectStageController::OnPressedDeleteCLoudData() { Log::Info("[QZ] DELETE ALL CLOUD KEY!!"); }
