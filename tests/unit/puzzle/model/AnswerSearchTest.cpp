#include "puzzle/model/AnswerSearch.h"

#include <gtest/gtest.h>
#include <random>
#include <sstream>

#include "LiteralAnswerSearch.h"

namespace {

bool Fast(const LiteralAnswerSearch& g, int size, const std::vector<std::string>& answers,
          bool* gaveUp = nullptr) {
    AnswerSearch search;
    const auto blocks = g.Fast();
    const bool result = search.CanSpellAny(size, blocks, answers);
    if (gaveUp) *gaveUp = search.gaveUp();
    return result;
}

std::string Describe(const LiteralAnswerSearch& g, const std::vector<std::string>& answers) {
    std::ostringstream s;
    for (const auto& b : g.exampleList)
        s << '(' << b.row << ',' << b.col << ')' << b.letter << (b.isDone ? "*" : "") << ' ';
    s << '|';
    for (const auto& a : answers)
        s << ' ' << a;
    return s.str();
}

// Cases the game's search ran out of its budget on (it answers "spellable" there unchecked).
int gGameGaveUp = 0;

// The fast search and the literal one agree; the literal one may be given a step budget, and a
// case either search gives up on is not compared. Returns whether the case was compared.
bool Agree(LiteralAnswerSearch g, int size, const std::vector<std::string>& answers,
           uint64_t budget = ~uint64_t{0}) {
    g.budget = budget;
    const bool want = g.CanFindAnswer(answers);
    if (g.gaveUp) return false;
    bool gaveUp = false;
    const bool got = Fast(g, size, answers, &gaveUp);
    if (gaveUp) {
        ++gGameGaveUp;
        EXPECT_TRUE(got) << "out of budget, the check must lean to spellable: " << Describe(g, answers);
        return false;
    }
    EXPECT_EQ(got, want) << Describe(g, answers);
    return true;
}
} // namespace

TEST(AnswerSearch, SpellsAlongNeighboursOfBlocksNotFound) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> answers;
        bool spellable;
    };
    const Case cases[] = {
        {"a word on a row", {"CAT", "000", "000"}, {"CAT"}, true},
        {"a diagonal", {"C00", "0A0", "00T"}, {"CAT"}, true},
        {"read backwards on the grid", {"TAC", "000", "000"}, {"CAT"}, true},
        {"a gap between letters", {"C0A", "000", "00T"}, {"CAT"}, false},
        {"a found block in the way", {"CaT", "0A0", "000"}, {"CAT"}, true},
        {"the only A is found", {"CaT", "000", "000"}, {"CAT"}, false},
        {"a block is used once", {"AB0", "000", "000"}, {"ABA"}, false},
        {"two of a letter", {"AB0", "A00", "000"}, {"ABA"}, true},
        {"any answer will do", {"DOG", "000", "000"}, {"CAT", "DOG"}, true},
        {"found answers count too", {"dog", "CA0", "000"}, {"DOG", "CAT"}, false},
        {"a one-letter answer", {"X0", "00"}, {"X"}, true},
        {"a letter the grid lacks", {"AB", "BA"}, {"ABC"}, false},
        {"no answers", {"AB", "BA"}, {}, false},
        {"an empty answer spells nothing", {"AB", "BA"}, {""}, false},
        {"letters beyond ASCII", {"가나", "다0"}, {"가다나"}, true},
    };
    for (const Case& c : cases) {
        // Multi-byte letters: one block per character.
        LiteralAnswerSearch g;
        for (int r = 0; r < int(c.rows.size()); ++r) {
            const auto letters = LetterText::SplitLetters(c.rows[r]);
            for (int col = 0; col < int(letters.size()); ++col) {
                const std::string& l = letters[col];
                if (l == "0") continue;
                const bool found = l.size() == 1 && l[0] >= 'a' && l[0] <= 'z';
                g.exampleList.push_back({col, r, found ? std::string(1, char(l[0] - 'a' + 'A')) : l, found});
            }
        }
        const int size = int(c.rows.size());
        EXPECT_EQ(g.CanFindAnswer(c.answers), c.spellable) << c.name << " (the literal search)";
        EXPECT_EQ(Fast(g, size, c.answers), c.spellable) << c.name;
    }
}

// One letter everywhere: the literal search's own hardest grids. Every length up to the whole
// grid can be spelled; longer cannot; found blocks that wall off corners or split the grid decide.
TEST(AnswerSearch, GridsOfOneLetterAgreeWithTheLiteralSearch) {
    const std::vector<std::string> all(6, "AAAAAA");
    for (int k = 1; k <= 37; ++k) {
        const std::vector<std::string> answers{std::string(k, 'A')};
        EXPECT_EQ(Fast(LiteralAnswerSearch::FromRows(all), 6, answers), k <= 36) << k << " letters";
        if (k <= 36) Agree(LiteralAnswerSearch::FromRows(all), 6, answers);
    }
    struct Case {
        const char* name;
        std::vector<std::string> rows;
    };
    const Case walls[] = {
        // Three corners reachable through one block each: a path can end in two of them only.
        {"three pockets", {"AaAAaA", "aaAAaa", "AAAAAA", "AAAAAA", "aaAAAA", "AaAAAA"}},
        // Three rooms meeting in one block.
        {"three rooms", {"AAA0AA", "AAA0AA", "000AAA", "AAA0AA", "AAA0AA", "AAA0AA"}},
        // Two rooms joined by one block.
        {"two rooms", {"AAAaAA", "AAAaAA", "aaaAaa", "AAAaAA", "AAAaAA", "AAAaAA"}},
        {"a snake", {"AAAAAA", "aaaaaA", "AAAAAA", "Aaaaaa", "AAAAAA", "aaaaaA"}},
        {"scattered", {"AaAaAa", "aAaAaA", "AaAaAa", "aAaAaA", "AaAaAa", "aAaAaA"}},
        {"few left", {"Aaaaaa", "aAaaaa", "aaAaaa", "aaaaaA", "aaaaAa", "aaaaaa"}},
    };
    for (const Case& c : walls) {
        int open = 0;
        for (const auto& r : c.rows)
            for (char ch : r)
                open += ch == 'A';
        // Each length in turn, ending in A or in the missing B, until the literal search takes
        // too long to be a reference (it only gets slower with length).
        for (int last : {'A', 'B'}) {
            int k = 1;
            for (; k <= open + 1; ++k) {
                std::string word(k - 1, 'A');
                word.push_back(char(last));
                if (!Agree(LiteralAnswerSearch::FromRows(c.rows), 6, {word}, 300'000)) break;
            }
            EXPECT_GE(k, std::min(open + 1, 8)) << c.name << ": compared up to " << k << " letters";
        }
    }
}

// Grids a player can make on which a search that only walks paths runs out of its budget: the
// check must settle them exactly, stuck or not, and agree with the literal search.
TEST(AnswerSearch, AdversarialGridsAreSettledExactly) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> answers;
    };
    const auto around = [](int k) {
        std::string word(2 * k + 1, 'A');
        word[k] = 'C';
        return word;
    };
    // A C walled in by D: no A touches it.
    const std::vector<std::string> ring = {"AAAAAA", "ADDDAA", "ADCDAA", "ADDDAA", "AAAAAA", "AAAAAA"};
    // The wall has one gap: the C is entered and left through the same A.
    const std::vector<std::string> gap = {"AAAAAA", "ADDDAA", "ADCAAA", "ADDDAA", "AAAAAA", "AAAAAA"};
    // Two rooms with a C each, neither with A enough for the longest word.
    const std::vector<std::string> rooms = {"AAADAA", "ACADAA", "AAADCA", "AAADAA", "AAADAA", "AAADAA"};
    const std::vector<std::string> foundRooms = {"AAAdAA", "ACAdAA", "AAAdCA", "aaadAA", "AAAdAA", "AAAdAA"};
    // Both B's touch one A only, the same one.
    const std::vector<std::string> pinch = {"BAB", "aaa", "AAA"};
    std::vector<Case> cases;
    for (int k = 5; k <= 10; ++k)
        cases.push_back({"ring", ring, {around(k)}});
    for (int k = 5; k <= 6; ++k)
        cases.push_back({"gap in the ring", gap, {around(k)}});
    for (int k = 8; k <= 9; ++k)
        cases.push_back({"two rooms", rooms, {around(k)}});
    for (int k = 5; k <= 7; ++k)
        cases.push_back({"two rooms, a found row", foundRooms, {around(k)}});
    for (int k = 1; k <= 3; ++k) {
        std::string word(k + 2, 'A');
        word.front() = word.back() = 'B';
        cases.push_back({"pinch", pinch, {word}});
    }
    cases.push_back({"ring, another answer spellable", ring, {around(6), "DDDDDDDD"}});
    for (const Case& c : cases) {
        LiteralAnswerSearch g = LiteralAnswerSearch::FromRows(c.rows);
        g.budget = 10'000'000;
        const bool want = g.CanFindAnswer(c.answers);
        ASSERT_FALSE(g.gaveUp) << c.name << ": the reference must finish";
        AnswerSearch search;
        const auto blocks = g.Fast();
        const int size = int(c.rows.size());
        EXPECT_EQ(search.CanSpellAny(size, blocks, c.answers), want) << Describe(g, c.answers);
        EXPECT_FALSE(search.gaveUp())
            << c.name << " " << c.answers[0] << " after " << search.steps() << " steps";
    }
}

// Random grids of few letters, with found blocks here and there, against random answers of those
// letters; long answers where the literal search can still finish.
TEST(AnswerSearch, RandomGridsOfFewLettersAgreeWithTheLiteralSearch) {
    std::mt19937 rng(20240611);
    int compared = 0;
    const int trials = 6000;
    for (int t = 0; t < trials; ++t) {
        const int size = 2 + int(rng() % 5);
        const int alphabet = 1 + int(rng() % 3);
        std::vector<std::string> rows(size, std::string(size, 'A'));
        for (auto& r : rows)
            for (auto& ch : r) {
                const unsigned roll = rng() % 100;
                ch = roll < 6 ? '0' : char((roll < 30 ? 'a' : 'A') + rng() % alphabet);
            }
        std::vector<std::string> answers(1 + rng() % 3);
        for (auto& a : answers) {
            const int len = 1 + int(rng() % std::min(18, size * size));
            for (int i = 0; i < len; ++i)
                a += char('A' + rng() % alphabet);
        }
        compared += Agree(LiteralAnswerSearch::FromRows(rows), size, answers, 200'000);
    }
    EXPECT_GE(compared, trials * 9 / 10) << "most cases must be compared";
    EXPECT_LE(gGameGaveUp, trials / 100) << "the budget is for freak grids, not for ordinary ones";
}

// Grids past 8 x 8 never ship; they take the plain search, which must agree as well.
TEST(AnswerSearch, LargeGridsTakeThePlainSearch) {
    std::mt19937 rng(7);
    for (int t = 0; t < 60; ++t) {
        std::vector<std::string> rows(9, std::string(9, 'A'));
        for (auto& r : rows)
            for (auto& ch : r)
                ch = rng() % 5 == 0 ? 'a' : char('A' + rng() % 3);
        std::vector<std::string> answers(2);
        for (auto& a : answers)
            for (int i = 0, len = 2 + int(rng() % 6); i < len; ++i)
                a += char('A' + rng() % 3);
        Agree(LiteralAnswerSearch::FromRows(rows), 9, answers, 2'000'000);
    }
}
