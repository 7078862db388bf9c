/*
 * Checks that stage plans are parsed strictly and that the generator turns a plan, a word list and
 * a catalogue into levels a player can clear. The JSON plan and the tutorial table are parsed
 * apart and joined in the plan's tutorials field, because a band may start at a named tutorial and
 * needs that table to be placed. The generator tests hold the finished levels against the band the
 * plan gives for their position. The plan tests need no generator and ask the plan directly.
 */
#include "StageGenerator.h"

#include <gtest/gtest.h>
#include <set>

#include "puzzle/model/LetterText.h"
#include "puzzle/model/LevelSolver.h"

namespace {

// Stage 0 mixes numbered and named band starts. With the table in Plan(), levels 0 to 2 get size 2
// and one answer, levels 3 and 4 size 3 and two answers, levels 5 to 7 size 3 and two or three
// answers.
const char* kPlan = R"({
  "seed": 7,
  "stages": [
    {"levels": 8, "bands": [
      {"from": 0, "sizes": [2], "answers": [1, 1], "holes": [0, 2]},
      {"from": "tuto2", "sizes": [3], "answers": [2, 2], "holes": [0, 3]},
      {"from": "tuto3", "sizes": [3], "answers": [2, 3], "holes": [0, 2]}]},
    {"levels": 6, "bands": [{"from": 0, "sizes": [4, 5], "answers": [3, 5], "holes": [0, 4]}]},
    {"levels": 6, "bands": [{"from": 0, "sizes": [6], "answers": [6, 9], "holes": [0, 2]}]}
  ]})";

// The plan with the tutorial levels the content would hand in beside it.
StagePlan Plan() {
    StagePlan plan = StagePlan::Parse(kPlan);
    // Each entry is a stage and a level, both from zero, so tuto2 at [0, 3] starts the second band
    // of stage 0 at level 3.
    plan.tutorials = TutorialLevels::Parse(
        R"({"English": {"tuto1": [0, 0], "tuto2": [0, 3], "tuto3": [0, 5]}})", "tutorials.json");
    return plan;
}

std::vector<std::string> Words() {
    return {"CAT",     "DOG",     "SUN",      "HAT",      "CUP",     "BED",     "BUS",    "PEN",    "BOX",
            "EGG",     "RED",     "TOP",      "MAP",      "ANT",     "GO",      "UP",     "ME",     "WE",
            "HE",      "IT",      "AT",       "ON",       "IN",      "NO",      "BALL",   "BOOK",   "CAKE",
            "FISH",    "BIRD",    "TREE",     "MILK",     "DOOR",    "LAMP",    "APPLE",  "HORSE",  "MOUSE",
            "TIGER",   "ZEBRA",   "SHEEP",    "SNAKE",    "ORANGE",  "BANANA",  "CHERRY", "RABBIT", "MONKEY",
            "GIRAFFE", "PENGUIN", "ELEPHANT", "KANGAROO", "DOLPHIN", "OCTOPUS", "LOBSTER"};
}

// PLUM is not in Words(), so it can reach a level only through the catalogue.
std::vector<CatalogueCategory> Catalogue() {
    return {{"Pets", {"CAT", "DOG", "RABBIT"}}, {"Fruit", {"APPLE", "CHERRY", "PLUM"}}, {"Sea", {"OCTOPUS"}}};
}

// Flattens all stages to one line a level, so two runs compare as plain strings and a mismatch
// prints readable levels.
std::string Lines(const std::vector<std::vector<LevelInfo>>& stages) {
    std::string text;
    for (const auto& stage : stages)
        for (const LevelInfo& level : stage)
            text += StageGenerator::FormatLine(level) + "\n";
    return text;
}

} // namespace

TEST(StageGenerator, SameSeedGivesTheSameStages) {
    const StagePlan plan = Plan();
    const auto a = StageGenerator(plan, CountryType::English, Words(), Catalogue(), 7).Generate();
    const auto b = StageGenerator(plan, CountryType::English, Words(), Catalogue(), 7).Generate();
    // Same input with another seed; without this run a generator that ignored its seed would pass.
    const auto c = StageGenerator(plan, CountryType::English, Words(), Catalogue(), 8).Generate();
    EXPECT_EQ(Lines(a), Lines(b));
    EXPECT_NE(Lines(a), Lines(c));
}

TEST(StageGenerator, EveryLevelIsClearableAndFollowsThePlan) {
    const StagePlan plan = Plan();
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const auto stages = StageGenerator(plan, CountryType::English, Words(), Catalogue(), seed).Generate();
        ASSERT_EQ(stages.size(), 3u);
        std::set<std::string> placed;
        for (std::size_t s = 0; s < stages.size(); ++s) {
            ASSERT_EQ(static_cast<int32_t>(stages[s].size()), plan.stages[s].levels);
            for (std::size_t l = 0; l < stages[s].size(); ++l) {
                const LevelInfo& level = stages[s][l];
                const PlanBand& band = plan.BandFor(int32_t(s), int32_t(l), CountryType::English);
                const int32_t size = static_cast<int32_t>(level.problem.size());
                EXPECT_NE(std::find(band.sizes.begin(), band.sizes.end(), size), band.sizes.end());
                // The set drops repeats: CAT twice would give one entry against two answers.
                const std::set<std::string> distinct(level.answers.begin(), level.answers.end());
                EXPECT_EQ(distinct.size(), level.answers.size()) << StageGenerator::FormatLine(level);
                EXPECT_EQ(level.ansCnt, static_cast<int32_t>(level.answers.size()));
                placed.insert(level.answers.begin(), level.answers.end());
                LevelSolver solver(level.answers, level.problem);
                EXPECT_EQ(solver.Solve().status, SolveStatus::Solved) << StageGenerator::FormatLine(level);
            }
        }
        // The tutorial levels fit their pages.
        EXPECT_EQ(stages[0][0].answers.size(), 1u);
        EXPECT_EQ(stages[0][3].answers.size(), 2u);
        // tuto3 is level 5. Its board must also offer a way to get stuck, although the check above
        // wants it clearable.
        EXPECT_TRUE(LevelSolver(stages[0][5].answers, stages[0][5].problem).FindDeadEndTrace().has_value());
        // Catalogue words are placed even when the word list lacks them (PLUM).
        for (const CatalogueCategory& category : Catalogue())
            for (const std::string& word : category.words)
                EXPECT_TRUE(placed.count(word)) << word;
    }
}

TEST(StageGenerator, CategoriesAreSpreadSoEachCanBeCompletedInTurn) {
    const StagePlan plan = Plan();
    const StageGenerator generator(plan, CountryType::English, Words(), Catalogue(), 1);
    const auto targets = generator.CatalogueTargets();
    ASSERT_EQ(targets.size(), 7u);
    int32_t previousLast = 0;
    std::size_t at = 0;
    for (const CatalogueCategory& category : Catalogue()) {
        int32_t last = 0;
        // The index at runs on across categories while j restarts, so Pets takes targets 0 to 2,
        // Fruit 3 to 5 and Sea 6.
        for (std::size_t j = 0; j < category.words.size(); ++j, ++at) {
            EXPECT_EQ(targets[at].first, category.words[j]);
            last = std::max(last, targets[at].second);
        }
        // A category is complete at the latest stage that holds one of its words. That stage may
        // equal the previous category's but not come before it.
        EXPECT_GE(last, previousLast);
        previousLast = last;
    }
    EXPECT_EQ(previousLast, 2); // the last category completes in the last stage
}

TEST(StageGenerator, ReportsACatalogueWordThatFitsNowhere) {
    const StagePlan plan = StagePlan::Parse(R"({"stages": [{"levels": 3, "bands": [
        {"from": 0, "sizes": [2], "answers": [1, 2], "holes": [0, 0]}]}]})");
    std::vector<CatalogueCategory> catalogue = {{"Big", {"ELEPHANT"}}};
    StageGenerator generator(plan, CountryType::English, Words(), catalogue, 1);
    try {
        generator.Generate();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        // The message has to name the word, so that whoever edits the content can find it.
        EXPECT_NE(std::string(e.what()).find("ELEPHANT"), std::string::npos) << e.what();
    }
}

TEST(StagePlan, RejectsBadPlansClearly) {
    // The first five in order: cut-off JSON, a stage of zero levels, size 7, a first band that
    // leaves levels 0 and 1 without one, and a least answer count above the greatest.
    const char* bad[] = {
        "{",
        R"({"stages": [{"levels": 0, "bands": [{"from": 0, "sizes": [3]}]}]})",
        R"({"stages": [{"levels": 3, "bands": [{"from": 0, "sizes": [7]}]}]})",
        R"({"stages": [{"levels": 3, "bands": [{"from": 2, "sizes": [3]}]}]})",
        R"({"stages": [{"levels": 3, "bands": [{"from": 0, "sizes": [3], "answers": [3, 1]}]}]})",
        // Tutorial levels live in the content's tutorials file only, never in a second copy in the plan.
        R"({"tutorials": {"Klingon": [0, 1, 2]}, "stages": []})",
        R"({"tutorials": {"English": [0, 3, 5]}, "stages": []})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(StagePlan::Parse(text), std::runtime_error);
    }
}

// Both stages have a band at tuto2, but a table puts that tutorial in one stage at most. With
// tuto2 at [0, 4], stage 0 changes from size 2 to 3 at level 4, while stage 1 keeps size 4 up to
// its last level.
TEST(StagePlan, TutorialBandsStartWhereTheirTutorialSits) {
    StagePlan plan = StagePlan::Parse(R"({"stages": [
        {"levels": 9, "bands": [{"from": 0, "sizes": [2]}, {"from": "tuto2", "sizes": [3]}]},
        {"levels": 9, "bands": [{"from": 0, "sizes": [4]}, {"from": "tuto2", "sizes": [5]}]}]})");
    struct Case {
        const char* tutorials;
        int32_t stage, level, size;
    };
    const Case cases[] = {
        {R"({"English": {"tuto1": [0, 0], "tuto2": [0, 4], "tuto3": [0, 6]}})", 0, 3, 2},
        {R"({"English": {"tuto1": [0, 0], "tuto2": [0, 4], "tuto3": [0, 6]}})", 0, 4, 3},
        {R"({"English": {"tuto1": [0, 0], "tuto2": [0, 4], "tuto3": [0, 6]}})", 1, 8, 4}, // another stage's
        {R"({"English": {"tuto1": [0, 0], "tuto2": [1, 2], "tuto3": [1, 6]}})", 0, 8, 2},
        {R"({"English": {"tuto1": [0, 0], "tuto2": [1, 2], "tuto3": [1, 6]}})", 1, 2, 5},
        {R"({"Korean": {"tuto1": [0, 0], "tuto2": [0, 4], "tuto3": [0, 6]}})", 0, 8, 2}, // none for English
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tutorials) + " at " + std::to_string(c.stage) + "/" +
                     std::to_string(c.level));
        // The plan is parsed once and only its table is swapped, so band starts must be worked out
        // at lookup and not fixed by Parse.
        plan.tutorials = TutorialLevels::Parse(c.tutorials, "tutorials.json");
        EXPECT_EQ(plan.BandFor(c.stage, c.level, CountryType::English).sizes.front(), c.size);
    }
    EXPECT_EQ(plan.TutorialAt(1, 6, CountryType::English), -1) << "the Korean table is not English's";
    plan.tutorials =
        TutorialLevels::Parse(R"({"English": {"tuto1": [0, 0], "tuto2": [1, 2], "tuto3": [1, 6]}})", "t");
    // The result is the tutorial's index from zero, so tuto3 gives 2, and -1 means no tutorial on
    // that level.
    EXPECT_EQ(plan.TutorialAt(1, 6, CountryType::English), 2);
    EXPECT_EQ(plan.TutorialAt(0, 6, CountryType::English), -1);
}
