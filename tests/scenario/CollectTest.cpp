// The word collection in play: a found word that completes its category pays its reward once and
// holds the level's clear until the player closes it; the effect over the found word; the list
// from the in-game collection button.
#include <gtest/gtest.h>

#include "InGame.h"
#include "app/AutoPlayer.h"
#include "collection/CollectDetailPopup.h"
#include "collection/CollectPopup.h"
#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/GlobalValue.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "puzzle/CollectEffect.h"
#include "puzzle/ExampleBlock.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/StageMapManager.h"

namespace {
int Coins(InGame& g) { return g.Store().GetCoin(); }

// The first level of the first stage with a catalogue word among its answers, that word and its
// category.
struct Pick {
    int level = -1;
    std::string word;
    int category = -1;
};
Pick FirstLevelWithACollectionWord(InGame& g) {
    const CollectingManager* catalogue = &g.Game().collection;
    StageMapManager* maps = &g.Game().stageMaps;
    for (int lv = 0; lv < maps->GetStageLevelCount(0); ++lv)
        for (const std::string& a : maps->GetAnswer(0, lv)) {
            if (!catalogue->IsCollectingWord(a)) continue;
            for (size_t c = 0; c < catalogue->currCollectList.size(); ++c) {
                const auto& words = catalogue->currCollectList[c].words;
                if (std::find(words.begin(), words.end(), a) != words.end()) return {lv, a, int(c)};
            }
        }
    return {};
}
} // namespace

TEST(Collection, ACompletedCategoryPaysFortyOnceAndHoldsTheClearUntilClosed) {
    InGame g;
    g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
    const Pick pick = FirstLevelWithACollectionWord(g);
    ASSERT_GE(pick.level, 0) << "some level of the first stage holds a catalogue word";
    for (const std::string& w : g.Game().collection.GetAllWordByIdx(pick.category))
        if (w != pick.word) g.Store().SetCollecting(w);
    g.Open({0, pick.level});
    const int before = Coins(g);
    // The level's own clear is stored with its last answer, before the popup.
    const int clear = GameUtil::IsLastStage(g.rt()) ? GlobalValue::levelClearCost : 0;

    auto strokes = SolutionStrokes(g.Grid());
    ASSERT_TRUE(strokes);
    bool pictured = false;
    for (const auto& s : *strokes) {
        g.host->Stroke(InGame::Between(s));
        g.host->StepSeconds(0.1f);
        if (!pictured && g.Store().IsAlreadyWord(pick.word)) {
            g.host->StepSeconds(0.9f); // the bar is out, the stars are flying
            g.Picture("collect_effect_en");
            pictured = true;
        }
    }
    ASSERT_TRUE(pictured);
    ASSERT_TRUE(g.host->StepUntil(
        [&] { return !g.Popups().empty() && g.Popups().back() == PopupType::CollectDetailPopup; }, 5));
    auto* detail = dynamic_cast<CollectDetailPopup*>(g.Game().popups.Popup(PopupType::CollectDetailPopup));
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->isReward());
    EXPECT_TRUE(g.Grid().collecting().isWaitingResult());
    EXPECT_TRUE(detail->collectRewardObj->activeSelf());
    EXPECT_EQ(detail->collectingCost->text, "40");
    EXPECT_EQ(detail->bgTrs->rect().sizeDelta, CollectDetailPopup::kRewardBgSize);
    EXPECT_EQ(detail->wordList.size(), g.Game().collection.GetAllWordByIdx(pick.category).size());
    EXPECT_TRUE(detail->ansCellList.empty()) << "every word is collected now";
    CoinArea* coins = &g.Game().InScreen<CoinArea>();
    EXPECT_NE(coins->object()->parent(), coins->localParent.get()) << "the coins are lifted over the popup";

    g.host->StepSeconds(1.2f);
    EXPECT_EQ(Coins(g), before + 40 + clear);
    g.Picture("collect_reward_en");
    g.host->StepSeconds(3);
    EXPECT_EQ(Coins(g), before + 40 + clear) << "paid once";
    EXPECT_EQ(g.Result(), nullptr) << "the clear waits for the popup";

    g.host->Tap(detail->closeTrs.get());
    EXPECT_TRUE(g.Popups().empty());
    EXPECT_FALSE(g.Grid().collecting().isWaitingResult());
    EXPECT_EQ(coins->object()->parent(), coins->localParent.get()) << "the coins are back in the top bar";
    EXPECT_TRUE(g.host->StepUntil([&] { return g.Result() != nullptr; }, 3)) << "the level finishes";
    g.host->StepSeconds(2);
    EXPECT_LT(Coins(g), before + 80) << "the reward is not paid again";
}

// The bar grows from 0.4 s to 0.7 s; then the sound, the clip and the blocks' nod; the clip's
// event shakes the icon and takes the bar away; the release puts everything back.
TEST(Collection, TheEffectRunsItsSequenceOverTheWord) {
    InGame g;
    g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
    g.Open({0, 0});
    CollectEffect* fx = g.Grid().collectEffect.get();
    ASSERT_NE(fx, nullptr);
    std::vector<ExampleBlock*> blocks;
    for (size_t i = 0; i < 4 && i < g.Grid().letterBlocks().blocks().size(); ++i)
        blocks.push_back(g.Grid().letterBlocks().blocks()[i].get());
    ASSERT_GE(blocks.size(), 2u);

    const struct {
        int letters;
        float scaler;
        Vec2 size;
    } sizes[] = {{4, 0.8f, {80 + 57.6f * 3, 80}}, {2, 1, {172, 100}}, {7, 0.65f, {65 + 46.8f * 6, 65}}};
    for (const auto& c : sizes) {
        fx->StartCollectEffect({0, -210}, c.letters, c.scaler, blocks);
        EXPECT_NEAR(fx->outLineImgTrs->rect().sizeDelta.x, c.size.x, 1e-3f) << c.letters;
        EXPECT_NEAR(fx->outLineImgTrs->rect().sizeDelta.y, c.size.y, 1e-3f) << c.letters;
    }
    Object* bar = fx->outLineImgTrs.get();
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_EQ(bar->rect().localScale.x, 0);
    EXPECT_EQ(fx->rect().localPosition().xy(), (Vec2{0, -210}));
    EXPECT_FALSE(fx->collectAni->enabled());
    for (auto& img : fx->colorImg)
        EXPECT_EQ(img->color, GameColor::GetCurrTheme(g.rt()).collecting);

    const int sounds = g.Played("collecting.ogg");
    g.host->StepSeconds(0.38f);
    EXPECT_EQ(bar->rect().localScale.x, 0) << "still waiting";
    g.host->StepSeconds(0.2f);
    EXPECT_GT(bar->rect().localScale.x, 0);
    EXPECT_LT(bar->rect().localScale.x, 1);
    EXPECT_EQ(g.Played("collecting.ogg"), sounds);
    g.host->StepSeconds(0.17f);
    EXPECT_FLOAT_EQ(bar->rect().localScale.x, 1);
    EXPECT_EQ(g.Played("collecting.ogg"), sounds + 1);
    EXPECT_TRUE(fx->collectAni->enabled());
    EXPECT_EQ(fx->collectAni->currentState(), "CollectEffect");
    for (ExampleBlock* b : blocks)
        EXPECT_EQ(b->ani->currentState(), "ScaleUpAndDown");
    g.host->StepSeconds(0.15f);
    g.Picture("collect_effect_stars");
    EXPECT_NE(fx->collectIconAni->currentState(), "CollectIcon");
    g.host->StepSeconds(0.6f);
    EXPECT_EQ(fx->collectIconAni->currentState(), "CollectIcon") << "the star landed";
    EXPECT_FALSE(bar->activeSelf());

    fx->ReleaseCollectEffect();
    EXPECT_EQ(fx->collectIconAni->rect().localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(fx->collectIconAni->rect().localPosition(), (Vec3{270, 0, 0}));
    EXPECT_EQ(fx->starOutline->rect().localScale, (Vec3{0, 0, 0}));
    EXPECT_EQ(fx->starTrs->rect().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(fx->starTrs->rect().localScale, (Vec3{0, 0, 0}));
    EXPECT_EQ(fx->outLine->color, Color::White());
    EXPECT_FALSE(fx->outLine->object()->activeSelf());
}

// The in-game collection button opens the list of the content language's catalogue.
TEST(Collection, TheListShowsTheCatalogueOfTheContentLanguage) {
    for (const char* lang : {"en-US", "ko-KR"}) {
        SCOPED_TRACE(lang);
        InGame g(lang);
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        // From the stage select first, then from a level.
        g.host->Step();
        for (int i = 0; i < 5 && !g.Popups().empty(); ++i) { // what a first start shows on its own
            g.host->PressBack();
            g.host->StepSeconds(0.3f);
        }
        g.host->Tap(g.rt().FindObject("CollectButton"));
        g.host->StepSeconds(0.3f);
        ASSERT_EQ(g.Popups(), (std::vector<PopupType>{PopupType::CollectPopup}));
        g.Picture(std::string("collect_list_stage_") + lang);
        g.host->PressBack();
        g.host->StepSeconds(0.2f);
        EXPECT_TRUE(g.Popups().empty());
        g.Open({0, 1});
        g.host->Tap(g.rt().FindObject("CollectButton"));
        g.host->StepSeconds(0.3f);
        ASSERT_EQ(g.Popups(), (std::vector<PopupType>{PopupType::CollectPopup}));
        auto* list = dynamic_cast<CollectPopup*>(g.Game().popups.Popup(PopupType::CollectPopup));
        const auto& catalogue = g.Game().collection.currCollectList;
        ASSERT_EQ(list->collectCellList.size(), catalogue.size());
        for (size_t i = 0; i < catalogue.size(); ++i)
            EXPECT_EQ(list->collectCellList[i]->categoryText->text, catalogue[i].categoryName);
        g.Picture(std::string("collect_list_") + lang);
        g.host->Tap(list->collectCellList[0]->GetButton()->object());
        g.host->StepSeconds(0.3f);
        EXPECT_TRUE(list->detailPopup->isShown());
        g.Picture(std::string("collect_list_detail_") + lang);
    }
}

// A completed category pays its 40 coins exactly once, however the game was left: the reward is stored
// with the word, a reward the game never got to store is paid when the grid or the collection opens
// next, and a category completed under an older version (paid then) is not paid again.
TEST(Collection, ACompletedCategoryIsPaidOnceWhateverEndedTheGame) {
    enum class Then { LeftBeforeThePopup, KilledBeforeTheReward, CompletedByAnOlderVersion };
    const struct {
        const char* name;
        Then then;
        bool openCollection; // where the next start looks first: the collection, else the grid
        int paid;
    } cases[] = {
        {"left within 2 s", Then::LeftBeforeThePopup, false, 40},
        {"killed, the grid opens", Then::KilledBeforeTheReward, false, 40},
        {"killed, the collection opens", Then::KilledBeforeTheReward, true, 40},
        {"older version", Then::CompletedByAnOlderVersion, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        const Pick pick = [&] {
            InGame g("en-US", data.path);
            return FirstLevelWithACollectionWord(g);
        }();
        ASSERT_GE(pick.level, 0);
        int before = 0;
        {
            InGame g("en-US", data.path);
            g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
            g.Store().SetLastStageLevel(0, pick.level + 1); // a replay: no clear reward in the count
            std::vector<std::string> words = g.Game().collection.GetAllWordByIdx(pick.category);
            if (c.then == Then::CompletedByAnOlderVersion) {
                for (const std::string& w : words)
                    g.Store().SetCollecting(w); // complete before the paid list exists
                before = Coins(g);
            } else {
                for (const std::string& w : words)
                    if (w != pick.word) g.Store().SetCollecting(w);
                g.Open({0, pick.level}); // the paid list exists from here on
                before = Coins(g);
                if (c.then == Then::KilledBeforeTheReward) {
                    g.Store().SetCollecting(pick.word); // the word was stored, then the game died
                } else {
                    auto strokes = SolutionStrokes(g.Grid());
                    ASSERT_TRUE(strokes);
                    for (const auto& s : *strokes) {
                        g.host->Stroke(InGame::Between(s));
                        g.host->StepSeconds(0.05f);
                        if (g.Store().IsAlreadyWord(pick.word)) break;
                    }
                    ASSERT_TRUE(g.Store().IsAlreadyWord(pick.word));
                    g.host->PressBack();
                    g.host->StepSeconds(3);
                    ASSERT_EQ(g.Screen(), "SelectLevel");
                }
            }
        }
        InGame again("en-US", data.path);
        for (int look = 0; look < 2; ++look) {
            if (c.openCollection) {
                again.Game().popups.ShowPopup(PopupType::CollectPopup);
                again.host->StepSeconds(1);
                again.host->PressBack();
                again.host->StepSeconds(0.5f);
            } else {
                again.Open({0, pick.level});
                again.host->PressBack();
                again.host->StepSeconds(0.5f);
            }
            EXPECT_EQ(Coins(again), before + c.paid) << "look " << look;
        }
    }
}
