// The in-game screen as a player meets it: levels cleared through the real pointer, the result
// view's rewards and progress, the buttons, hints across a restart, tutorials and notices.
#include <gtest/gtest.h>

#include "InGame.h"
#include "blocks/AnswerCell.h"
#include "blocks/AnswerCellRoot.h"
#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "frame/Toast.h"
#include "platform/ui/Text.h"
#include "puzzle/ExampleBlock.h"
#include "puzzle/StageClearPopup.h"
#include "puzzle/model/LetterText.h"
#include "puzzle/model/StageMapManager.h"

#include "gameui/BasePopup.h"
#include <algorithm>
#include <set>

namespace {
int Coins(InGame& g) { return g.Store().GetCoin(); }
} // namespace

TEST(InGame, ClearingTheChallengingLevelPaysThreeAndTheNextLevelStartsHere) {
    InGame g;
    // The tutorial step is moved to its last value, so that no tutorial is due at the level under
    // test.
    g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
    const int before = Coins(g);
    g.Open({0, 4});
    // Progress stands on the level being played, which makes this the challenging level, the one
    // whose clear pays and moves progress on.
    g.Store().SetLastStageLevel(0, 4);
    ASSERT_TRUE(g.Clear());
    ResultScene* r = g.Result();
    EXPECT_EQ(r->clearState, ClearState::LevelClear);
    EXPECT_EQ(g.Store().GetLastStageLevel(), (StageLevel{0, 5})) << "progress moves as the result shows";
    EXPECT_EQ(r->clearCostText->text, "3");
    // Levels are counted from 0 inside and from 1 on the screen. Clearing index 4 moves progress
    // to index 5, which the player reads as 6.
    EXPECT_EQ(r->nextLevelValue->text, "6");
    g.host->StepSeconds(1.5f); // the clip's coin event and the coins' flight
    EXPECT_EQ(Coins(g), before + 3);
    g.Picture("result_en");
    g.host->Tap(g.rt().FindObject("NextButton"));
    g.host->StepSeconds(0.3f);
    EXPECT_EQ(g.Screen(), "InGame");
    EXPECT_EQ(g.Result(), nullptr);
    EXPECT_EQ(g.Place().levelIdx, 5);
    EXPECT_TRUE(g.Controller()->isPlaying()) << "the next level plays on the same screen";
    // The coins were paid while the result was up. Checking again after Next shows that leaving
    // the view does not pay a second time.
    EXPECT_EQ(Coins(g), before + 3) << "paid once";
}

// After a stage's last level the caption and the value read in the player's language, the last
// stage's too (they were a fixed "NEXT STAGE" and "Unknown").
TEST(InGame, TheNextStageReadsInThePlayersLanguage) {
    const struct {
        const char* lang;
        bool lastStage;
        const char* caption;
        const char* value;
    } cases[] = {
        {"fr", false, "Étape suivante", "2"},
        {"ko-KR", true, "다음 스테이지", "곧 공개"},
        {"ja", true, "次のステージ", "近日公開"},
    };
    for (const auto& c : cases) {
        InGame g(c.lang);
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        // The number of stages is asked for the country the store holds, since it goes with the
        // puzzles' language. The last stage is that count less one.
        const int stage = c.lastStage ? g.Game().stageMaps.GetStageCnt(g.Store().GetCountryType()) - 1 : 0;
        const int last = g.Game().stageMaps.GetStageLevelCount(stage) - 1;
        // Progress is put on the stage's last level, so that its clear unlocks the next stage, or
        // runs past the end when there is no further one.
        g.Store().SetLastStageLevel(stage, last);
        g.Open({stage, last});
        ASSERT_TRUE(g.Clear()) << c.lang;
        EXPECT_EQ(g.Result()->nextLevelText->text, c.caption) << c.lang;
        EXPECT_EQ(g.Result()->nextLevelValue->text, c.value) << c.lang;
    }
}

// Covers the whole way out of a stage: the result, the popup with its sound, the payment, and Next
// leading to the stage select and not to another level.
TEST(InGame, TheLastLevelOfAStagePaysTwentyAndAnnouncesTheNextStage) {
    InGame g;
    g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
    const int last = g.Game().stageMaps.GetStageLevelCount(0) - 1;
    g.Store().SetLastStageLevel(0, last);
    const int before = Coins(g);
    g.Open({0, last});
    ASSERT_TRUE(g.Clear());
    EXPECT_EQ(g.Result()->clearState, ClearState::StageClear);
    EXPECT_EQ(g.Result()->nextLevelText->text, "Next Stage");
    // Stages are also shown counting from 1: the next stage has index 1 and reads as 2.
    EXPECT_EQ(g.Result()->nextLevelValue->text, "2");
    EXPECT_EQ(g.Store().GetLastStageLevel(), (StageLevel{1, 0}));
    // Long enough for the stage-clear popup to have opened over the result, and short enough that
    // it has not yet closed by itself.
    g.host->StepSeconds(1.2f);
    ASSERT_FALSE(g.Popups().empty());
    EXPECT_EQ(g.Popups().back(), PopupType::StageClearPopup);
    EXPECT_EQ(g.Played("unlock.ogg"), 1);
    g.Picture("stage_clear_en");
    g.host->StepSeconds(4); // the popup closes by itself after its skip point
    EXPECT_TRUE(g.Popups().empty());
    // A stage's last level pays 20 in all. The usual 3 are not added on top.
    EXPECT_EQ(Coins(g), before + 20);
    g.host->Tap(g.rt().FindObject("NextButton"));
    g.host->StepSeconds(0.3f);
    EXPECT_EQ(g.Screen(), "SelectStage");
    EXPECT_FLOAT_EQ(g.host->audio().MusicVolume(), 1) << "the music is back to full volume";
    EXPECT_EQ(g.Place().stageIdx, 1);
}

// The stage-clear popup names the unlocked stage as the stage select and the level select do.
TEST(InGame, TheStageClearPopupNamesTheStageAsEverywhereElse) {
    const struct {
        const char* lang;
        int unlocked;
        const char* title;
    } cases[] = {{"en-US", 1, "Stage 2"}, {"en-US", 11, "Big Stage 2"}, {"zh-Hant", 11, "第2大章"}};
    for (const auto& c : cases) {
        InGame g(c.lang);
        g.Open({0, 0});
        // The popup takes its stage from the stored progress, so setting that is enough and no
        // level has to be cleared. The number starts again for the big stages: index 11 reads as 2
        // and not as 12.
        ASSERT_TRUE(g.Store().SetLastStageLevel(c.unlocked, 0));
        g.Game().popups.ShowPopup(PopupType::StageClearPopup);
        // The cast gives null when the popup is missing or of another type, and the assertion then
        // ends the test before the text is read.
        auto* popup = dynamic_cast<StageClearPopup*>(g.Game().popups.Popup(PopupType::StageClearPopup));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->stageText->text, c.title) << c.lang << " stage index " << c.unlocked;
    }
}

TEST(InGame, TheStageClearPopupComesOnlyWithTheClearThatUnlocksTheStage) {
    struct Case {
        const char* name;
        StageLevel challenging; // where the progress stands before the clear
        bool announced;
    };
    // A game started only to read how many levels stage 0 has, because the table of cases below
    // needs the last index before its own games exist.
    InGame probe;
    const int last = probe.Game().stageMaps.GetStageLevelCount(0) - 1;
    // In the replay, progress already stands at stage index 2, so clearing stage 0 once more opens
    // nothing new.
    for (const Case& c : {Case{"challenging", {0, last}, true}, Case{"replay", {2, 0}, false}}) {
        SCOPED_TRACE(c.name);
        InGame g;
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        g.Store().SetLastStageLevel(c.challenging.stageIdx, c.challenging.levelIdx);
        g.Open({0, last});
        ASSERT_TRUE(g.Clear());
        // Both cases end as StageClear, so the clear state alone cannot decide whether the popup
        // comes. The progress before the clear makes the difference.
        EXPECT_EQ(g.Result()->clearState, ClearState::StageClear);
        g.host->StepSeconds(1.2f);
        const std::vector<PopupType> up = g.Popups();
        // Counts through the whole stack and not just its top, so a stage-clear popup lying under
        // another one would be noticed too.
        EXPECT_EQ(std::count(up.begin(), up.end(), PopupType::StageClearPopup), c.announced ? 1 : 0);
        EXPECT_EQ(g.Played("unlock.ogg"), c.announced ? 1 : 0);
        if (!c.announced) {
            EXPECT_EQ(g.Store().GetLastStageLevel(), c.challenging);
        }
    }
}

TEST(InGame, AStageClearPopupClosedByBackLeavesThePopupOpenedAfterIt) {
    InGame probe;
    const int last = probe.Game().stageMaps.GetStageLevelCount(0) - 1;
    // Closed before and after its skip point (0.7 s into its clip).
    for (float openFor : {0.3f, 1.2f}) {
        SCOPED_TRACE(openFor);
        InGame g;
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        g.Store().SetLastStageLevel(0, last);
        g.Open({0, last});
        ASSERT_TRUE(g.Clear());
        // Waits for the popup itself and not for a fixed time, so that openFor is measured from
        // about the moment it opens.
        ASSERT_TRUE(g.host->StepUntil([&] { return !g.Popups().empty(); }, 3));
        ASSERT_EQ(g.Popups().back(), PopupType::StageClearPopup);
        g.host->StepSeconds(openFor);
        g.host->PressBack();
        g.host->StepSeconds(0.2f);
        EXPECT_TRUE(g.Popups().empty());
        // The shop is opened right after Back has closed the stage-clear popup. If the closed
        // popup's own timed close still ran, it would now take down the shop.
        g.host->Tap(g.rt().FindObject("CoinPlus"));
        // Four seconds is also the time the other stage-clear test gives the popup to close by
        // itself, so a late close would have happened by the check.
        g.host->StepSeconds(4);
        EXPECT_EQ(g.Popups(), std::vector<PopupType>{PopupType::ShopPopup});
    }
}

TEST(InGame, TheResultPraisesInThePhonesLanguage) {
    struct Case {
        const char* lang;
        // The result shows one praise out of several, so the test accepts any from the language's
        // set and fails on a text from another language.
        std::set<std::string> praise; // what the result may say
    };
    const std::set<std::string> english = {"Great!",     "Awesome!",   "Brilliant!",
                                           "Wonderful!", "Excellent!", "Superb!"};
    for (const Case& c :
         {Case{"en-US", english},
          Case{"fr-FR",
               {"Génial !", "Formidable !", "Brillant !", "Merveilleux !", "Excellent !", "Superbe !"}},
          Case{"ja-JP",
               {"すごい！", "さいこう！", "天才的！", "すばらしい！", "かんぺき！", "おみごと！"}}}) {
        SCOPED_TRACE(c.lang);
        InGame g(c.lang);
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        g.Open({0, 0});
        ASSERT_TRUE(g.Clear());
        EXPECT_EQ(c.praise.count(g.Result()->congratuelateText->text), 1u)
            << g.Result()->congratuelateText->text;
    }
}

TEST(InGame, AReplayPaysNothingAndLeavesTheProgress) {
    InGame g;
    g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
    // Progress is at index 6 and the level played is index 2, so this clear is a replay.
    g.Store().SetLastStageLevel(0, 6);
    const int before = Coins(g);
    g.Open({0, 2});
    ASSERT_TRUE(g.Clear());
    EXPECT_EQ(g.Result()->clearCostText->text, "0");
    g.host->StepSeconds(1.5f);
    EXPECT_EQ(Coins(g), before);
    EXPECT_EQ(g.Store().GetLastStageLevel(), (StageLevel{0, 6}));
    g.host->Tap(g.rt().FindObject("NextButton"));
    g.host->StepSeconds(0.3f);
    // Next leads to the level after the one just played, index 3, and not to the one where
    // progress stands.
    EXPECT_EQ(g.Place().levelIdx, 3);
}

TEST(InGame, LeavingBeforeTheCoinEventPaysExactlyOnce) {
    for (bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "back" : "next");
        InGame g;
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        const int before = Coins(g);
        g.Open({0, 0});
        ASSERT_TRUE(g.Clear());
        // Makes sure that the coin event is still to come. Without this, leaving would no longer
        // be early and the test would prove nothing.
        ASSERT_TRUE(g.Result()->willGetClearCoin);
        if (byBack)
            g.host->PressBack();
        else
            g.Result()->OnPressedNextButton();
        // Leaves time for a coin event that was not cancelled to pay again, which the exact total
        // below would show.
        g.host->StepSeconds(2);
        EXPECT_EQ(Coins(g), before + 3);
        // Back leads to the level selection, while Next stays in the game screen with the
        // following level.
        EXPECT_EQ(g.Screen(), byBack ? "SelectLevel" : "InGame");
    }
}

TEST(InGame, TheHintButtonOpensTheShopWhenAHintCannotBeAfforded) {
    // A hint costs 60 coins, so these are the two sides of the limit: 59 is one short and leads to
    // the shop, while exactly 60 is enough for the hint popup.
    for (int coins : {59, 60}) {
        SCOPED_TRACE(coins);
        InGame g;
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        g.Store().SetCoin(coins);
        g.Open({0, 1});
        g.host->Tap(g.rt().FindObject("HintButton"));
        g.host->StepSeconds(0.3f);
        ASSERT_FALSE(g.Popups().empty());
        EXPECT_EQ(g.Popups().back(), coins < 60 ? PopupType::ShopPopup : PopupType::HintPopup);
    }
}

TEST(InGame, HintsSurviveARestartOnTheChallengingLevelOnly) {
    TempDir dir;
    // The first cell of the first row stands for the hint: it is expected to open with the first
    // hint bought on a fresh level. An empty row pointer counts as not shown.
    auto firstCellShown = [](InGame& g) {
        AnswerCellRoot* row = g.Grid().answerList().rows().front().get();
        return row && row->cellList.front()->isOpened;
    };
    {
        // The inner scope ends this game before the second one starts on the same folder, so
        // whatever the second one knows must have come from the stored files.
        InGame g("en-US", dir.path);
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        g.Store().SetCoin(200);
        g.Store().SetLastStageLevel(0, 3);
        g.Open({0, 3});
        g.host->Tap(g.rt().FindObject("HintButton"));
        g.host->StepSeconds(0.3f);
        g.host->Tap(g.Game().popups.Popup(PopupType::HintPopup)->object()->FindDeep("BuyButton"));
        g.host->StepSeconds(0.6f);
        EXPECT_TRUE(firstCellShown(g));
        // One hint at 60 coins leaves 140 of the 200.
        EXPECT_EQ(Coins(g), 140);
        g.Picture("hint_en");
        EXPECT_FALSE(g.Store().GetHint().empty());
    }
    InGame again("en-US", dir.path);
    again.Open({0, 3});
    EXPECT_TRUE(firstCellShown(again)) << "the challenging level keeps its hint letters";
    // Progress is still at index 3, so index 1 is a replay and must not take over the hint letters
    // stored for the challenging level.
    again.Open({0, 1});
    EXPECT_FALSE(firstCellShown(again)) << "other levels start without them";
}

TEST(InGame, BuyingAHintWithEveryLetterShownSaysSoAndTakesNothing) {
    InGame g;
    g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
    // Far more than the loop can spend: 100 hints at 60 coins come to 6000. A purchase can
    // therefore fail only for want of letters, not of coins.
    g.Store().SetCoin(100000);
    g.Open({0, 0});
    auto buy = [&g] {
        g.host->Tap(g.rt().FindObject("HintButton"));
        g.host->StepSeconds(0.3f);
        g.host->Tap(g.Game().popups.Popup(PopupType::HintPopup)->object()->FindDeep("BuyButton"));
        g.host->StepSeconds(0.3f);
    };
    // Each bought hint shows a letter, until none is left to show.
    int coins = Coins(g);
    // The loop ends with the first toast, which is how the game says that no letter is left. The
    // limit of 100 keeps the test from hanging if that toast never comes.
    for (int i = 0; i < 100 && g.Game().toasts.currKey.empty(); ++i) {
        buy();
        const bool paid = Coins(g) < coins;
        // Both directions are checked: a try with no toast must have cost coins, and the try that
        // brings the toast must have cost nothing.
        EXPECT_EQ(paid, g.Game().toasts.currKey.empty()) << "a hint is paid exactly when it shows a letter";
        coins = Coins(g);
    }
    EXPECT_EQ(g.Game().toasts.currKey, "allLettersShown");
    ASSERT_TRUE(g.Game().toasts.currToast);
    EXPECT_EQ(g.Game().toasts.currToast->messageText->text, "All letters are shown");
    for (const auto& row : g.Grid().answerList().rows())
        for (const auto& cell : row->cellList)
            EXPECT_TRUE(cell->isOpened);
    // The hint popup closes after a refused purchase as well, so that the toast is not left behind
    // an open popup.
    EXPECT_TRUE(g.Popups().empty());
}

TEST(InGame, EachTutorialShowsOnceAtItsLevel) {
    InGame g;
    // Passing false keeps the popups that open by themselves, which are what this test looks at.
    // The default would close them before they could be checked.
    g.Open({0, 0}, false);
    ASSERT_FALSE(g.Popups().empty());
    EXPECT_EQ(g.Popups().back(), PopupType::TutorialPopup);
    // The stored step moves on while the tutorial is still showing, not when it is closed. That is
    // why opening the level again just below brings no second tutorial.
    EXPECT_EQ(g.Store().GetTutorialStep(), int(TutorialStep::TwoWordGen));
    g.Open({0, 0}, false);
    EXPECT_TRUE(g.Popups().empty()) << "played again, the first tutorial stays away";
    // Tutorials go in order. The stored step still waits for the second one, so reaching the third
    // one's level early opens nothing.
    g.Open({0, 26}, false);
    EXPECT_TRUE(g.Popups().empty()) << "the third tutorial waits for the second";
}

TEST(InGame, TheKoreanNoticeShowsOnceAtItsLevel) {
    for (const char* lang : {"ko-KR", "en-US"}) {
        SCOPED_TRACE(lang);
        InGame g(lang);
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        g.Open({0, 6}, false);
        const bool korean = std::string(lang) == "ko-KR";
        // The level is the same in both languages and only the Korean game may show a notice. The
        // assertion also protects the call to back() below from an empty list.
        ASSERT_EQ(g.Popups().size(), korean ? 1u : 0u);
        if (korean) {
            EXPECT_EQ(g.Popups().back(), PopupType::KoreanTuto);
            // The flag is already off while the notice is up, so a second visit to the level finds
            // nothing left to show.
            EXPECT_FALSE(g.Store().GetCanKoreanSpecialTuto());
            g.Open({0, 6}, false);
            EXPECT_TRUE(g.Popups().empty());
        }
    }
}

TEST(InGame, ButtonsRestDuringTheClearButBackStillWorks) {
    InGame g;
    g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
    g.Open({0, 0});
    ASSERT_TRUE(g.Clear());
    // A button that is not found is passed over. The test asks only that tapping those that are
    // there opens no popup.
    for (const char* b : {"HintButton", "CollectButton", "FreeCoinButton"})
        if (Object* o = g.rt().FindObject(b)) g.host->Tap(o);
    EXPECT_TRUE(g.Popups().empty()) << "nothing opens on the result view";
    g.host->Tap(g.rt().FindObject("BackButton"));
    g.host->StepSeconds(0.3f);
    EXPECT_EQ(g.Screen(), "SelectLevel");
}

namespace {
// The levels that stretch the layout most in a language: the most answers, the most letters, and
// the first level of each grid size.
std::vector<StageLevel> ShapeExtremes(GameContext& game) {
    // Goes through all levels of the current language once and gathers three things: the first
    // level of each grid size, the level with the most answers and the level with the most
    // letters. The last two may repeat an earlier entry.
    StageMapManager* maps = &game.stageMaps;
    std::vector<StageLevel> out;
    StageLevel most{0, 0}, longest{0, 0};
    size_t answers = 0, letters = 0;
    std::set<size_t> sizes;
    for (int s = 0; s < maps->GetStageCnt(game.country.currCountryType()); ++s)
        for (int l = 0; l < maps->GetStageLevelCount(s); ++l) {
            const auto& a = maps->GetAnswer(s, l);
            size_t n = 0;
            // Letters are counted with SplitLetters and not by string length, since a Korean or
            // Japanese letter takes several bytes in UTF-8 and would count more than once.
            for (const auto& w : a)
                n += LetterText::SplitLetters(w).size();
            // The strict comparison keeps the earliest level when several share the maximum, so
            // the choice stays the same from run to run.
            if (a.size() > answers) answers = a.size(), most = {s, l};
            if (n > letters) letters = n, longest = {s, l};
            // insert reports true only for a size not seen before, so each grid size adds its
            // first level and no later one.
            if (sizes.insert(maps->GetStageMap(s, l).size()).second) out.push_back({s, l});
        }
    out.push_back(most);
    // The level with the most letters goes in last. The layout test relies on this when it takes
    // back() for its picture.
    out.push_back(longest);
    return out;
}

std::vector<std::pair<std::string, Rect>> RectsOf(Runtime& rt, std::initializer_list<const char*> names) {
    std::vector<std::pair<std::string, Rect>> out;
    // Objects that are not found are left out, so a button that is missing on a screen brings no
    // empty rectangle into the checks.
    for (const char* n : names)
        if (Object* o = rt.FindObject(n)) out.push_back({n, o->rect().PixelRect()});
    return out;
}

std::string Show(const Rect& r) {
    // Values are cut to whole pixels for the message only: a block at 10.7 is written as 10, while
    // the comparisons use the full values.
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " +
           std::to_string(int(r.w)) + " x " + std::to_string(int(r.h)) + ")";
}

bool Overlap(const Rect& a, const Rect& b) {
    const float slack = 1; // touching edges are fine
    // Two rectangles overlap only if they do so in both directions by more than the slack. If a
    // ends at x 100, a b starting at 99.5 passes because 100.5 is not below 100, while one
    // starting at 98 counts as overlapping sideways.
    return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h &&
           b.y + slack < a.y + a.h;
}
} // namespace

// On a phone, a notched phone and a tablet, in every content language: the blocks, the answer
// rows and the buttons of the most crowded levels all lie on the screen and never on each other.
TEST(InGame, TheMostCrowdedLevelsFitEveryScreen) {
    const std::pair<int, int> screens[] = {{1080, 1920}, {1080, 2340}, {1536, 2048}};
    for (const char* lang : {"en-US", "ko-KR", "ja-JP", "zh-Hans", "zh-Hant"})
        for (auto [w, h] : screens) {
            SCOPED_TRACE(std::string(lang) + " " + std::to_string(w) + "x" + std::to_string(h));
            InGame g(lang, "", w, h);
            g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
            const Rect screen{0, 0, float(w), float(h)};
            for (StageLevel at : ShapeExtremes(g.Game())) {
                SCOPED_TRACE(at.ToString());
                g.Open(at);
                // Gathered afresh for each level after Open has let it settle, so the rectangles
                // show where things come to rest and not where an animation starts.
                std::vector<Rect> blocks, cells;
                for (auto& b : g.Grid().letterBlocks().blocks())
                    blocks.push_back(b->object()->rect().PixelRect());
                for (auto& row : g.Grid().answerList().rows())
                    for (auto& c : row->cellList)
                        cells.push_back(c->object()->rect().PixelRect());
                const auto bars = RectsOf(g.rt(), {"CollectButton", "HintButton", "ResetButton",
                                                   "FreeCoinButton", "BackButton", "StageText", "TraceText"});
                // With no blocks or no cells the loops below would have nothing to compare and the
                // level would pass unchecked.
                ASSERT_FALSE(blocks.empty());
                ASSERT_FALSE(cells.empty());
                int faults = 0; // one report per kind of fault and level is enough to see it
                auto fault = [&](bool bad, const std::string& what) {
                    // The counter goes up only for a real fault, because the second half of the
                    // condition is not evaluated otherwise. The first fault is reported and later
                    // ones are only counted.
                    if (bad && faults++ == 0) ADD_FAILURE() << what;
                };
                for (const Rect& r : blocks) {
                    // Two opposite corners are enough: when both lie on the screen, so does the
                    // whole rectangle.
                    fault(!screen.Contains({r.x, r.y}) || !screen.Contains({r.x + r.w, r.y + r.h}),
                          "a block leaves the screen: " + Show(r));
                    for (const Rect& c : cells)
                        fault(Overlap(r, c), "a block " + Show(r) + " lies on an answer cell " + Show(c));
                    for (const auto& [name, b] : bars)
                        fault(Overlap(r, b), "a block " + Show(r) + " lies on " + name + " " + Show(b));
                }
                // The count starts again for the answer cells, so a fault already reported for a
                // block does not hide the first one found among them.
                faults = 0;
                for (const Rect& c : cells) {
                    fault(!screen.Contains({c.x, c.y}) || !screen.Contains({c.x + c.w, c.y + c.h}),
                          "an answer cell leaves the screen: " + Show(c));
                    for (const auto& [name, b] : bars)
                        fault(Overlap(c, b),
                              "an answer cell " + Show(c) + " lies on " + name + " " + Show(b));
                }
                // Takes one picture per language and screen, at the level with the most letters.
                // If that level stands in the list twice, the second picture replaces the first
                // under the same name.
                if (at == ShapeExtremes(g.Game()).back())
                    g.Picture(std::string("crowded_") + lang + "_" + std::to_string(h));
            }
        }
}

// A 6 x 6 level as a player sees it: a word found, the next one held under the finger, a hint
// bought, the result, and the stage-clear popup; in English and Korean. With BV_SCREENSHOT_DIR set,
// each moment is also written as a picture.
TEST(InGame, APlayedLevelAsAPlayerSeesIt) {
    for (const char* lang : {"en-US", "ko-KR"}) {
        SCOPED_TRACE(lang);
        // The first two letters, en or ko, mark the pictures of each language.
        const std::string tag = std::string(lang).substr(0, 2);
        InGame g(lang);
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        g.Store().SetCoin(500);
        StageMapManager* maps = &g.Game().stageMaps;
        // A stage index of -1 means nothing found yet. Both loops and the test inside check it, so
        // the search stops at the first level that fits.
        StageLevel at{-1, 0};
        for (int s = 1; s < maps->GetStageCnt(g.Game().country.currCountryType()) && at.stageIdx < 0; ++s)
            for (int l = 0; l < maps->GetStageLevelCount(s) && at.stageIdx < 0; ++l)
                if (maps->GetStageMap(s, l).size() == 6 && maps->GetAnswer(s, l).size() >= 5) at = {s, l};
        ASSERT_GE(at.stageIdx, 1) << "a 6 x 6 level with five answers or more";
        g.Store().SetLastStageLevel(at.stageIdx, at.levelIdx);
        g.Open(at);
        auto strokes = SolutionStrokes(g.Grid());
        // Two strokes are needed: the first word is completed and the second is only held. The
        // assertion guards the two index accesses below.
        ASSERT_TRUE(strokes && strokes->size() >= 2);
        g.host->Stroke(InGame::Between((*strokes)[0]));
        g.host->StepSeconds(0.6f);
        EXPECT_EQ(g.Grid().answerList().found().size(), 1u);
        // The second word, held: every block but the last pressed, the letters shown above the grid.
        const auto& held = (*strokes)[1];
        g.host->SetPointer(held[0], true);
        g.host->Step();
        // Stops before the last block, so the word stays incomplete. Of four blocks the first
        // three are pressed, with a frame after each so that the game sees every position.
        for (size_t i = 1; i + 1 < held.size(); ++i) {
            g.host->SetPointer(held[i], true);
            g.host->Step();
        }
        g.host->StepSeconds(0.25f);
        EXPECT_FALSE(g.Grid().showText->text.empty());
        g.Picture("progress_" + tag);
        // Lets go on the last block pressed, not on the word's last one. The word is not found and
        // is left for Clear to trace later.
        g.host->SetPointer(held[held.size() - 2], false);
        g.host->StepSeconds(0.8f);

        g.host->Tap(g.rt().FindObject("HintButton"));
        g.host->StepSeconds(0.3f);
        g.host->Tap(g.Game().popups.Popup(PopupType::HintPopup)->object()->FindDeep("BuyButton"));
        g.host->StepSeconds(0.6f);
        // 500 coins less one hint at 60. The word found before it has paid nothing, since the
        // reward comes with the clear.
        EXPECT_EQ(g.Store().GetCoin(), 440);
        g.Picture("hint_" + tag);

        // Clear works the strokes out again from the grid as it now stands, so the word already
        // found is not traced a second time.
        ASSERT_TRUE(g.Clear());
        g.host->StepSeconds(1.6f);
        g.Picture("result_" + tag);

        const int last = maps->GetStageLevelCount(0) - 1;
        // Progress is set back to the last level of stage 0. Otherwise this clear would be a
        // replay and the stage-clear popup would not come.
        g.Store().SetLastStageLevel(0, last);
        g.Open({0, last});
        ASSERT_TRUE(g.Clear());
        g.host->StepSeconds(1.4f);
        ASSERT_FALSE(g.Popups().empty());
        g.Picture("stage_clear_" + tag);
    }
}

namespace {
// Traces every answer of the level on screen; the last one starts the clear routine.
bool TraceAll(InGame& g) {
    // Unlike InGame::Clear, this does not wait for the result view. It returns with the clear
    // routine just under way, so that a test can leave in the middle of it.
    auto strokes = SolutionStrokes(g.Grid());
    if (!strokes) return false;
    for (const auto& s : *strokes) {
        g.host->Stroke(InGame::Between(s));
        g.host->StepSeconds(0.05f);
    }
    // The controller stops playing once the last answer is found. A false result means that some
    // word was not accepted.
    return !g.Controller()->isPlaying();
}
} // namespace

// The clear is stored the moment the last answer is found: leaving during the clear routine, or the
// game being killed before the result view and its coin animation, keeps the progress and the reward,
// and the hints paid for are not charged for a level still to play.
TEST(InGame, TheClearIsStoredWhenTheLastAnswerIsFound) {
    enum class Leave { BackDuringTheRoutine, KilledBeforeTheResult, BackOnTheResult };
    struct Case {
        const char* name;
        Leave leave;
        // allStages matters only together with lastOfStage: it picks the last level of the last
        // stage instead of that of stage 0.
        bool lastOfStage, allStages, replay;
    };
    const Case cases[] = {
        {"level, back in the routine", Leave::BackDuringTheRoutine, false, false, false},
        {"level, killed", Leave::KilledBeforeTheResult, false, false, false},
        {"stage, back in the routine", Leave::BackDuringTheRoutine, true, false, false},
        {"last stage, killed", Leave::KilledBeforeTheResult, true, true, false},
        {"last stage, back on the result", Leave::BackOnTheResult, true, true, false},
        {"replay, back in the routine", Leave::BackDuringTheRoutine, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the inner scope, so that the folder outlives the first game and the
        // second one can read it.
        TempDir data;
        int before = 0;
        StageLevel at{0, 4}, next{0, 5};
        {
            InGame g("en-US", data.path);
            g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
            StageMapManager* maps = &g.Game().stageMaps;
            if (c.lastOfStage) {
                int stage = c.allStages ? maps->GetStageCnt(CountryType::English) - 1 : 0;
                // Here the clear must open the next stage at its first level. For the final stage,
                // next is one past the last index: with 20 stages, clearing index 19 would store
                // index 20.
                at = {stage, maps->GetStageLevelCount(stage) - 1};
                next = {stage + 1, 0};
            }
            // In the replay, progress stands at index 6 while index 4 is played, and it is
            // expected to be at index 6 afterwards as well.
            g.Store().SetLastStageLevel(c.replay ? 0 : at.stageIdx, c.replay ? 6 : at.levelIdx);
            if (c.replay) next = {0, 6};
            g.Open(at);
            before = g.Store().GetCoin();
            // Using a hint gives the store hint letters that the clear has to remove. The call
            // goes straight to the grid and costs no coins, which the exact total at the end
            // depends on.
            ASSERT_TRUE(g.Grid().UseHint());
            ASSERT_TRUE(TraceAll(g));
            // The killed case matches neither branch: the game ends right after the last answer,
            // with no further frame stepped.
            if (c.leave == Leave::BackDuringTheRoutine) {
                g.host->PressBack();
                g.host->StepSeconds(0.5f);
                EXPECT_EQ(g.Screen(), "SelectLevel");
            } else if (c.leave == Leave::BackOnTheResult) {
                ASSERT_TRUE(g.host->StepUntil([&] { return g.Result() != nullptr; }, 5));
                g.host->PressBack();
                g.host->StepSeconds(2);
            }
        } // the game ends here; a kill would leave the same files
        // A new game on the same folder knows only what was stored, which is what a player would
        // find on starting again.
        InGame again("en-US", data.path);
        // The replay is asked first, since it pays nothing whichever level it is. After that a
        // stage's last level pays 20 and any other level 3.
        const int reward = c.replay ? 0 : c.lastOfStage ? 20 : 3;
        EXPECT_EQ(again.Store().GetLastStageLevel(), next);
        EXPECT_EQ(again.Store().GetCoin(), before + reward) << "paid once, with the clear";
        // The replay is left out, because its hints were used on a level that is not the
        // challenging one and this test makes no claim about them.
        EXPECT_TRUE(c.replay || again.Store().GetHint().empty()) << "the cleared level's hints are done with";
    }
}

// Words traced as fast as a practised player does, each begun while the blocks of the one before are
// still flying over the grid to their row: on this level すべりだい's り flies over the か that
// かぶとむし starts from.
TEST(InGame, AWordBegunUnderTheFlightOfTheLastOneIsTraced) {
    InGame g("ja-JP");
    g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
    const StageLevel at{11, 32};
    g.Store().SetLastStageLevel(at.stageIdx, at.levelIdx);
    g.Open(at);
    // The crossing of the two words exists on this very level, so the test stops if another one
    // was opened.
    ASSERT_EQ(g.Place(), at);
    // Clear leaves a tenth of a second between two words, so the next stroke starts while the
    // blocks of the last one are still on their way.
    EXPECT_TRUE(g.Clear()) << "every word found: " << g.Grid().answerList().found().size() << " of "
                           << g.Grid().answerList().answers().size();
}

// The Quizlark button opens the page the settings name for the platform; a desktop without one shows
// no button rather than one that does nothing.
TEST(InGame, TheQuizlarkButtonOpensThePlatformsPageOrIsNotShown) {
    const struct {
        const char* platform;
        const char* userSettings; // "" for none
        bool shown;
        const char* opens; // "" for nothing
    } cases[] = {
        {"android", "", true, "https://play.example.com/store/apps/details?id=com.example.quizlark"},
        {"ios", "", true, "https://apps.example.com/app/quizlark/id0000000001"},
        {"desktop", "", true, "https://quizlark.example.com/play"},
        {"desktop", R"({"storeLinks":{"quizlarkDesktop":"https://quizlark.example.org/linux"}})", true,
         "https://quizlark.example.org/linux"},
        {"desktop", R"({"storeLinks":{"quizlarkDesktop":""}})", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.userSettings);
        std::unique_ptr<PlayerSettings> settings;
        // The settings are made before the game starts and, being declared first, are destroyed
        // after it. An empty string leaves the pointer null, and the game then runs with the links
        // it has without user settings.
        if (*c.userSettings) settings = std::make_unique<PlayerSettings>(c.userSettings);
        InGame g("en-US", InGame::OnPlatform{c.platform});
        g.Store().SetTutorialStep(int(TutorialStep::AllClear), false);
        g.Open({0, 0});
        ASSERT_TRUE(g.Clear());
        g.host->StepSeconds(1.5f);
        Object* install = g.Result()->installButton.get();
        // The button object has to exist in each case. A desktop with an empty link hides it,
        // which is not the same as its being absent.
        ASSERT_NE(install, nullptr);
        EXPECT_EQ(install->activeInHierarchy(), c.shown);
        if (!c.shown) continue;
        g.host->Tap(install);
        g.host->Step(2);
        // Compares the whole list, so the tap must have opened exactly this one page and nothing
        // may have been opened earlier in the game.
        EXPECT_EQ(g.rt().device.openedUrls, std::vector<std::string>{c.opens});
    }
}
