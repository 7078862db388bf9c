#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/StageLevel.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/device/Device.h"

class Image;
class Text;
class Animator;
namespace NewCrossPromotion {
class BannerVideo;
}
class ParticleSystem;
class StageMapManager;
class Settings;

// What a level clear finished: a level, the last level of a stage, or the last level of all.
enum class ClearState : int32_t { LevelClear = 0, StageClear = 1, StageAllClear = 2 };

// The result view of the in-game screen: decides what was cleared, advances the stored progress
// when the challenging level was cleared, pays the clear reward exactly once, shows what comes
// next and moves on with its next button.
class ResultScene : public Component {
public:
    // Starts the next level on the same screen (the screen that holds this view sets it).
    std::function<void()> startNextLevel = [] {};
    std::vector<std::string> giftBoxSprites; // one per theme: the one at the stage mod 3 shows
    std::vector<Ref<Image>> circles;         // tinted with the theme's result colours 0, 1, 2
    Ref<Image> coinShadow;
    Ref<Image> nextButton;
    Ref<Image> giftBoxImg;
    Ref<ParticleSystem> ps;
    Ref<Text> nextLevelText;
    Ref<Text> nextLevelValue;
    Ref<Text> rewardText;
    Ref<Text> clearCostText;
    Ref<Text> nextButtonText;
    Ref<Text> congratuelateText;
    std::vector<std::string> congratuelateWords; // text keys of the praise, one picked at random
    Ref<Animator> ani;
    Ref<NewCrossPromotion::BannerVideo> bannerVideo; // built on the first preparation
    Ref<Object> installButton;                       // opens the Quizlark page

    bool isLastStage = false;
    ClearState clearState = ClearState::LevelClear;
    // The clear's reward is stored and the coin area has not shown it yet.
    bool willGetClearCoin = false;
    // When the level on show started (the runtime's clock), for the time the play log records.
    double levelStartedAt = 0;

    // Once per in-game screen; on a desktop without a Quizlark page the install button is hidden.
    void PreInitResultScene();
    // The moment the last answer is found: what was cleared (a line of the play log for every clear),
    // and for the challenging level the new progress, the emptied hints and the reward, stored in one
    // save. The view
    // then shows what is stored and never pays or advances again.
    void StoreClear();
    // Shows the view for the level just cleared.
    void InitResultScene();
    // Hides the view and pays a reward the coin animation has not paid yet.
    void ReleaseResultScene();
    // Events on the result animation's timeline.
    void OnStartCoinAnimation();
    void OnStartStageClearEvent();
    void OnStartShowBanner();
    void OnPressedNextButton();
    // Opens the Quizlark page of the platform, where the settings name one.
    void OnPressedInstallButton();

    // The page of Quizlark for a platform (from the settings); empty where there is none.
    static std::string QuizlarkURL(const Settings& settings, DevicePlatform platform);

    // The clear state of a position (the stage maps tell where a stage ends).
    static ClearState ClearStateOf(const StageMapManager& maps, int stageIdx, int levelIdx);

private:
    int Reward() const;
    // Writes the play log's line of the level just cleared.
    void LogClear(StageLevel cleared);
    // StoreClear ran for the level on show.
    bool clearStored_ = false;
};
