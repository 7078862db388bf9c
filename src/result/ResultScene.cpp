#include "result/ResultScene.h"

#include <algorithm>
#include <cmath>

#include "crosspromotion/BannerVideo.h"
#include "crosspromotion/CrossPromotionViews.h"
#include "crosspromotion/NewCrossPromotionManager.h"
#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/GlobalValue.h"
#include "frame/ScreenFlow.h"
#include "frame/SoundManager.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/StageMapManager.h"
#include "rewards/NativeReviewManager.h"

void ResultScene::PreInitResultScene() {
    // A desktop without a Quizlark page shows no button rather than one that does nothing.
    Runtime& rt = runtime();
    if (installButton && rt.device.platform == DevicePlatform::Desktop)
        installButton->SetActive(!QuizlarkURL(rt.services.Get<Settings>(), rt.device.platform).empty());
    // The result view's video is built once and registered every time the view is prepared.
    if (!bannerVideo) bannerVideo = NewCrossPromotion::BuildBannerVideo(runtime(), object());
    GameContext::Of(runtime()).Get<NewCrossPromotion::NewCrossPromotionManager>().SetNewBannerVideo(
        bannerVideo.get());
}

ClearState ResultScene::ClearStateOf(const StageMapManager& maps, int stageIdx, int levelIdx) {
    if (levelIdx + 1 != maps.GetCurrStageLevelCount(stageIdx)) return ClearState::LevelClear;
    return maps.GetStageLevelCount(stageIdx + 1) == 0 ? ClearState::StageAllClear : ClearState::StageClear;
}

int ResultScene::Reward() const {
    return clearState == ClearState::LevelClear ? GlobalValue::levelClearCost : GlobalValue::stageClearCost;
}

void ResultScene::StoreClear() {
    GameContext& game = GameContext::Of(runtime());
    const StageLevel cleared = game.Get<ScreenFlow>().Place();
    isLastStage = GameUtil::IsLastStage(runtime());
    clearState = ClearStateOf(game.stageMaps, cleared.stageIdx, cleared.levelIdx);
    willGetClearCoin = false;
    clearStored_ = true;
    PlayerPrefsManager& store = game.store;
    LogClear(cleared);
    if (!isLastStage) return;
    std::shared_ptr<UserInfo> record = store.GetUserInfoByCurrCountry();
    if (!record) return;
    record->lastSL = clearState == ClearState::LevelClear ? StageLevel{cleared.stageIdx, cleared.levelIdx + 1}
                                                          : StageLevel{cleared.stageIdx + 1, 0};
    record->hintInfo = std::vector<int32_t>{};
    record->coin = CoinArea::TakeGrant(runtime(), record->coin, Reward());
    willGetClearCoin = true;
    if (!store.SaveUserInfoToCloud()) Log::Info("[QZ] the clear is held until a save goes through");
}

void ResultScene::LogClear(StageLevel cleared) {
    GameContext& game = GameContext::Of(runtime());
    // Hints are kept only for the challenging level; a replayed level's hints are not counted anywhere.
    int hints = 0;
    if (GameUtil::IsLastStage(runtime()))
        for (int32_t h : game.store.GetHint())
            hints += h > 0 ? h : 0;
    const double taken = runtime().time.time - levelStartedAt;
    const int seconds = taken > 0 ? static_cast<int>(std::lround(std::min(taken, 1e8))) : 0;
    const int words = static_cast<int>(game.stageMaps.GetAnswer(cleared.stageIdx, cleared.levelIdx).size());
    // A line the disk refused costs statistics only; the store has logged why.
    if (!game.store.RecordLevelClear(cleared, seconds, hints, words))
        Log::Info("[QZ] the clear is not in the play log");
}

void ResultScene::InitResultScene() {
    GameContext& game = GameContext::Of(runtime());
    const StageLevel cleared = game.Get<ScreenFlow>().Place();
    object()->SetActive(true);
    SoundManager& sound = game.sound;
    sound.SetMusicVolume(0.2f);
    sound.PlayEffect(EffectSound::Result);

    StageTheme theme = GameColor::GetCurrTheme(runtime());
    for (size_t i = 0; i < circles.size() && i < 3; ++i)
        if (Image* c = circles[i].get()) c->color = (*theme.result)[i];
    if (Image* s = coinShadow.get()) s->color = theme.coinShadow;
    if (Image* b = nextButton.get()) b->color = (*theme.buttons)[1];
    if (ParticleSystem* p = ps.get())
        p->startColor =
            Lerp((*theme.resultParticle)[0], (*theme.resultParticle)[1], runtime().random.Value());

    // Stored when the last answer was found; the view only shows it.
    if (!clearStored_) StoreClear();
    if (Text* t = congratuelateText.get(); t && !congratuelateWords.empty())
        t->text = GameUtil::GetTextValue(
            congratuelateWords[runtime().random.Range(0, int(congratuelateWords.size()))], t);
    if (Text* t = rewardText.get()) t->text = GameUtil::GetTextValue("reward", t);
    if (Text* t = nextButtonText.get()) t->text = GameUtil::GetTextValue("next", t);

    if (clearState == ClearState::LevelClear) {
        if (Text* t = nextLevelText.get()) t->text = GameUtil::GetTextValue("nextLevel", t);
        if (Text* t = nextLevelValue.get()) t->text = std::to_string(cleared.levelIdx + 2);
        if (Animator* a = ani.get()) a->Play("LevelClear");
    } else {
        // Read in the player's own language: a fixed English caption and "Unknown" were all most
        // players saw after a stage.
        if (Text* t = nextLevelText.get()) t->text = GameUtil::GetTextValue("nextStage", t);
        if (Text* t = nextLevelValue.get())
            t->text = clearState == ClearState::StageClear ? std::to_string(cleared.stageIdx + 2)
                                                           : GameUtil::GetTextValue("comingSoon", t);
        if (Animator* a = ani.get()) a->Play("StageClear");
    }
    if (Text* t = clearCostText.get()) t->text = isLastStage ? std::to_string(Reward()) : "0";
    if (Image* g = giftBoxImg.get(); g && !giftBoxSprites.empty())
        g->sprite = giftBoxSprites[size_t(cleared.stageIdx % 3) % giftBoxSprites.size()];
}

void ResultScene::OnStartCoinAnimation() {
    if (!isLastStage || !willGetClearCoin) return;
    GameContext::Of(runtime()).InScreen<CoinArea>().ShowStoredGrant({-0.38f, 0.89f}, true);
    willGetClearCoin = false;
}

void ResultScene::OnStartStageClearEvent() {
    GameContext& game = GameContext::Of(runtime());
    // Only the clear of the challenging level unlocks a stage; a replay of a stage's last level does not.
    if (!isLastStage || game.store.GetAllClear() || clearState != ClearState::StageClear) return;
    int unlocked = game.store.GetLastStageLevel().stageIdx;
    if (game.stageMaps.GetStageLevelCount(unlocked) <= 0) return;
    game.popups.ShowPopup(PopupType::StageClearPopup);
    game.sound.PlayEffect(EffectSound::Unlock);
}

void ResultScene::OnStartShowBanner() {
    if (NewCrossPromotion::BannerVideo* b = bannerVideo.get()) b->StartRoutine(b->PlayVideo(true));
}

void ResultScene::OnPressedNextButton() {
    GameContext& game = GameContext::Of(runtime());
    ScreenFlow& flow = game.Get<ScreenFlow>();
    PlayerPrefsManager& store = game.store;
    // Reaching one of the review points by clearing the challenging level asks for a rating; the
    // alert is the device's, so moving on does not wait for it.
    if (isLastStage && GameUtil::IsShowNativeReview(store.GetLastStageLevel()))
        game.Get<NativeReviewManager>().ShowNativeReview();
    // On to the level after the cleared one: a level clear plays it here, a stage clear goes back to
    // the stage select, which opens at the challenging level.
    const StageLevel cleared = flow.Place();
    if (isLastStage)
        flow.SetPlace(store.GetLastStageLevel());
    else if (clearState == ClearState::StageClear)
        flow.SetPlace({cleared.stageIdx + 1, 0});
    else if (clearState == ClearState::LevelClear)
        flow.SetPlace({cleared.stageIdx, cleared.levelIdx + 1});
    game.sound.PlayEffect(EffectSound::Touch);
    ReleaseResultScene();
    if (clearState == ClearState::LevelClear)
        startNextLevel();
    else
        flow.BackToStageSelect();
}

void ResultScene::ReleaseResultScene() {
    if (NewCrossPromotion::BannerVideo* b = bannerVideo.get()) b->HideAndPauseVideo();
    object()->SetActive(false);
    GameContext& game = GameContext::Of(runtime());
    game.sound.SetMusicVolume(1);
    clearStored_ = false;
    if (willGetClearCoin) {
        if (CoinArea* coins = game.FindInScreen<CoinArea>()) coins->ShowStoredGrant({}, false);
        willGetClearCoin = false;
    }
}

std::string ResultScene::QuizlarkURL(const Settings& settings, DevicePlatform platform) {
    switch (platform) {
    case DevicePlatform::Android:
        return settings.GetString("/storeLinks/quizlarkAndroid");
    case DevicePlatform::IPhone:
        return settings.GetString("/storeLinks/quizlarkIos");
    case DevicePlatform::Desktop:
        return settings.GetString("/storeLinks/quizlarkDesktop");
    }
    return "";
}

void ResultScene::OnPressedInstallButton() {
    Runtime& rt = runtime();
    if (std::string url = QuizlarkURL(rt.services.Get<Settings>(), rt.device.platform); !url.empty())
        rt.device.OpenURL(url);
}
