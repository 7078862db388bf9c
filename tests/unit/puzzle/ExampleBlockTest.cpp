// The letter block's sizes, looks and pointer rules, on the game's own templates.
#include <gtest/gtest.h>

#include "GridScreen.h"
#include "platform/ui/EventSystem.h"

namespace {
LevelGrid Filled(int size, const char* letter) {
    return LevelGrid(size, std::vector<std::string>(size, letter));
}
} // namespace

// English letters drop a little in an area 0.8 of the block; Chinese ones fill 0.9, centred.
TEST(ExampleBlock, TheLetterAreaFollowsTheContentLanguage) {
    struct Case {
        CountryType ct;
        int size;
        float width, area, y;
    };
    const Case cases[] = {
        {CountryType::English, 2, 250, 200, -14},    {CountryType::English, 6, 80, 64, -7.2f},
        {CountryType::SimpleChniese, 5, 100, 90, 0}, {CountryType::TraditionalChniese, 2, 250, 225, 0},
        {CountryType::Korean, 4, 125, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CountryTypeName(c.ct));
        GridScreen s(c.ct);
        s.Play(Filled(c.size, "A"), {"A"});
        ExampleBlock& b = *s.Block(0, 0);
        EXPECT_EQ(b.object()->name.rfind("Example", 0), 0u);
        EXPECT_EQ(b.rect().Size(), Vec2(c.width, c.width));
        EXPECT_EQ(b.rayTouch->rect().Size(), Vec2(c.width, c.width));
        EXPECT_EQ(b.textObj->rect().Size(), Vec2(c.area, c.area));
        EXPECT_NEAR(b.textObj->rect().localPosition().y, c.y, 1e-4f);
        EXPECT_FLOAT_EQ(b.textObj->fontSize, 0.55f * c.width);
        EXPECT_EQ(b.shadow->effectColor, GameColor::GetCurrTheme(s.rt()).boxDropShadow);
    }
}

TEST(ExampleBlock, EachContentLanguageHasItsLetterFont) {
    struct Case {
        CountryType ct;
        const char* font;
    };
    const Case cases[] = {{CountryType::English, "englishFont"},
                          {CountryType::Korean, "koreanFont"},
                          {CountryType::Japanese, "japanFont"},
                          {CountryType::SimpleChniese, "chinaFont"},
                          {CountryType::TraditionalChniese, "chinaTraditionalFont"}};
    for (const Case& c : cases) {
        GridScreen s(c.ct);
        s.Play(Filled(2, "A"), {"A"});
        EXPECT_EQ(s.Block(0, 0)->textObj->font, c.font) << CountryTypeName(c.ct);
    }
}

TEST(ExampleBlock, GrowsInThenTakesThePressedLookAndTheFoundSize) {
    GridScreen s;
    s.controller->Resume();
    s.levelAnswers = {"AB", "C", "D"}; // three answers: the answer list draws at 0.8
    s.grid->InitSolvingArea({{"A", "B"}, {"C", "D"}}, s.levelAnswers);
    ExampleBlock& a = *s.Block(0, 0);
    EXPECT_FLOAT_EQ(a.rect().localScale.x, 0.f);
    s.host->StepSeconds(0.1f);
    EXPECT_GT(a.rect().localScale.x, 0.f);
    EXPECT_LT(a.rect().localScale.x, 1.f);
    s.host->StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(a.rect().localScale.x, 1.f);

    const StageTheme theme = GameColor::GetCurrTheme(s.rt());
    s.Press(s.At(0, 0));
    s.host->StepSeconds(0.25f);
    EXPECT_EQ(a.blockBG->color, theme.card);
    EXPECT_EQ(a.textObj->color, Color::White());
    EXPECT_FALSE(a.shadow->enabled());
    EXPECT_FLOAT_EQ(a.rect().localScale.x, 0.9f);
    EXPECT_EQ(s.Played("cardTouch.ogg"), 1);
    s.Move(s.At(0, 1));
    s.Release(s.At(0, 1));
    // 65 / 250 x 0.8: the size of an answer cell drawn at the list's scale.
    EXPECT_FLOAT_EQ(a.rect().localScale.x, 0.208f);
    EXPECT_FLOAT_EQ(a.rect().localScale.y, 0.208f);
    s.Settle();
    EXPECT_EQ(a.blockBG->color, Color::White());
    EXPECT_FLOAT_EQ(a.rect().localScale.x, 0.208f);
}

// Colour fades ease out over their time and end exactly on the target; a new fade replaces one
// under way.
TEST(ExampleBlock, ColourFadesEaseOutAndEndOnTheTarget) {
    GridScreen s;
    s.Play(Filled(2, "A"), {"A"});
    ExampleBlock& b = *s.Block(0, 0);
    const Color red{1, 0, 0, 1};
    b.SetBgColor(red, 0.2f);
    const float first = b.blockBG->color.g;
    EXPECT_LT(first, 1.f) << "the first step is taken at once";
    s.host->Step(3);
    const float later = b.blockBG->color.g;
    EXPECT_LT(later, first);
    EXPECT_LT(later, 1 - 4.f / 12) << "ease-out: ahead of a linear fade";
    b.SetTextColor(red, 0);
    EXPECT_EQ(b.textObj->color, red) << "no time: at once";
    b.SetBgColor(Color::Black(), 0.2f);
    s.host->StepSeconds(0.3f);
    EXPECT_EQ(b.blockBG->color, Color::Black());
}

TEST(ExampleBlock, AShakingBlockTakesNoPressUntilTheShakeHasEnded) {
    GridScreen s;
    s.Play({{"A", "B"}, {"C", "D"}}, {"AB"});
    ExampleBlock& c = *s.Block(1, 0);
    s.Trace({{1, 0}});
    ASSERT_TRUE(c.isShaking);
    s.Press(s.At(1, 0));
    EXPECT_FALSE(c.isUsed) << "still shaking";
    EXPECT_FALSE(s.grid->trace().blocks().size());
    s.Release(s.At(1, 0));
    s.Settle();
    ASSERT_FALSE(c.isShaking);
    s.Press(s.At(1, 0));
    EXPECT_TRUE(c.isUsed);
    s.Release(s.At(1, 0));
}

TEST(ExampleBlock, FoundBlocksAndBlocksInTheTraceAreNotOfferedAgain) {
    GridScreen s;
    s.Play({{"A", "B"}, {"C", "D"}}, {"AB", "CD"});
    s.Trace({{0, 0}, {0, 1}});
    s.Settle();
    ExampleBlock& a = *s.Block(0, 0);
    ASSERT_TRUE(a.isDone);
    // The found block now sits in its answer cell: press it there, and enter it from C.
    s.Press(HeadlessHost::CenterOf(a.object()));
    EXPECT_TRUE(s.grid->trace().blocks().empty());
    s.Release(HeadlessHost::CenterOf(a.object()));
    a.OnPressedBlock();
    EXPECT_FALSE(s.grid->isPressed()) << "a found block does not press the grid";
    s.Press(s.At(1, 0));
    a.OnEnterBlock();
    ExampleBlock& c = *s.Block(1, 0);
    c.OnEnterBlock(); // already in the trace
    EXPECT_EQ(s.grid->trace().blocks().size(), 1u);
    s.Move(s.At(1, 1));
    s.Release(s.At(1, 1));
    EXPECT_FALSE(s.controller->isPlaying());
}

TEST(ExampleBlock, NoLevelInPlayNoTouch) {
    GridScreen s;
    s.Play({{"A", "B"}, {"C", "D"}}, {"AB", "CD"});
    s.controller->ClearGame(false); // what the clear does: the play stops
    s.Press(s.At(0, 0));
    s.Move(s.At(0, 1));
    EXPECT_TRUE(s.grid->trace().blocks().empty());
    s.Release(s.At(0, 1));
    EXPECT_FALSE(s.Block(0, 0)->isShaking);
}

// While a word is traced each block catches the finger on 0.7 of its side only: a stroke through
// the margin that the grid took away passes the block by.
TEST(ExampleBlock, TracingShrinksTheAreaThatCatchesTheFinger) {
    GridScreen s;
    s.Play({{"A", "B", "C", "D"}, {"E", "F", "G", "H"}, {"I", "J", "K", "L"}, {"M", "N", "O", "P"}}, {"AF"});
    // B is 125 wide at (-65, 350): 50 units left of its centre is inside it, but not inside 0.7 of it.
    const Vec2 margin = GridScreen::Px({-115, 350});
    Object* hit = s.rt().events->Raycast(margin);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->parent(), s.Block(0, 1)->object());
    s.Press(s.At(0, 0));
    EXPECT_EQ(s.rt().events->Raycast(margin), nullptr);
    s.Move(margin);
    EXPECT_EQ(s.showText->text, "A");
    s.Move(s.At(0, 1));
    EXPECT_EQ(s.showText->text, "A B");
    s.Release(s.At(0, 1));
    hit = s.rt().events->Raycast(margin);
    ASSERT_NE(hit, nullptr) << "full size again";
    EXPECT_EQ(hit->parent(), s.Block(0, 1)->object());
}

TEST(ExampleBlock, ScaleUpAndDownNodsTheSquareAndReturns) {
    GridScreen s;
    s.Play({{"A", "B"}, {"C", "D"}}, {"AB"});
    ExampleBlock& b = *s.Block(0, 0);
    Object* body = b.blockBG->object();
    b.OnScaleUpAndDown();
    s.host->StepSeconds(0.15f);
    EXPECT_GT(body->rect().localScale.x, 1.1f);
    s.host->StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(body->rect().localScale.x, 1.f);
    EXPECT_FLOAT_EQ(b.rect().localScale.x, 1.f) << "the block's own scale is the grid's business";
}
