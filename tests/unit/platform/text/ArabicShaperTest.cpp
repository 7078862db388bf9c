#include "platform/text/ArabicShaper.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::u32string Decode(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

int CountTashkeel(const std::string& utf8) {
    int n = 0;
    for (char32_t c : Decode(utf8))
        n += ArabicShaper::IsTashkeel(c) ? 1 : 0;
    return n;
}

bool AllArabicLettersArePresentationForms(const std::string& utf8) {
    for (char32_t c : Decode(utf8))
        if (c >= 0x0621 && c <= 0x064A) return false;
    return true;
}

// "Level 12": alef, lam, meem, seen, teh, waw, alef maksura, a space and the number.
const std::string kLevel12 = "\u0627\u0644\u0645\u0633\u062A\u0648\u0649 12";
// "Hello" with four diacritics: meem+fatha reh+sukun hah+fatha beh+fathatan alef.
const std::string kMarhaban = "\u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627";

TEST(ArabicShaperTest, PlainModeShapesReversesAndWritesEasternDigits) {
    // Visual order, left to right: the number (kept left to right), then the word from its last letter:
    // isolated alef maksura, final waw, medial teh, seen and meem, initial lam, isolated alef.
    EXPECT_EQ(ArabicShaper::Shape(kLevel12, ArabicShaper::Mode::Plain),
              "\u0661\u0662 \uFEEF\uFEEE\uFE98\uFEB4\uFEE4\uFEDF\uFE8D");
}

TEST(ArabicShaperTest, FormattedModeKeepsWesternDigits) {
    EXPECT_EQ(ArabicShaper::Shape(kLevel12, ArabicShaper::Mode::Formatted),
              "12 \uFEEF\uFEEE\uFE98\uFEB4\uFEE4\uFEDF\uFE8D");
}

TEST(ArabicShaperTest, PlainDropsDiacriticsAndFormattedKeepsThemAfterTheirLetters) {
    const std::string plain = ArabicShaper::Shape(kMarhaban, ArabicShaper::Mode::Plain);
    const std::string formatted = ArabicShaper::Shape(kMarhaban, ArabicShaper::Mode::Formatted);
    EXPECT_EQ(CountTashkeel(kMarhaban), 4);
    EXPECT_EQ(CountTashkeel(plain), 0);
    EXPECT_EQ(CountTashkeel(formatted), 4);
    // final alef, medial beh, initial hah, final reh, initial meem
    EXPECT_EQ(plain, "\uFE8E\uFE92\uFEA3\uFEAE\uFEE3");
    EXPECT_EQ(formatted, "\uFE8E\uFE92\u064B\uFEA3\u064E\uFEAE\u0652\uFEE3\u064E");
}

TEST(ArabicShaperTest, LamAlefBecomesOneLigature) {
    EXPECT_EQ(ArabicShaper::Shape("\u0644\u0627", ArabicShaper::Mode::Plain), "\uFEFB");
    // "salam" (seen, lam, alef, meem): the ligature joins the seen before it.
    EXPECT_EQ(ArabicShaper::Shape("\u0633\u0644\u0627\u0645", ArabicShaper::Mode::Plain),
              "\uFEE1\uFEFC\uFEB3");
}

TEST(ArabicShaperTest, ShapesEveryLineOnItsOwnAndKeepsLineOrder) {
    const std::string text = kLevel12 + "\n" + kMarhaban;
    const std::string shaped = ArabicShaper::Shape(text, ArabicShaper::Mode::Formatted);
    EXPECT_EQ(shaped, ArabicShaper::Shape(kLevel12, ArabicShaper::Mode::Formatted) + "\n" +
                          ArabicShaper::Shape(kMarhaban, ArabicShaper::Mode::Formatted));
    EXPECT_TRUE(AllArabicLettersArePresentationForms(shaped));
}

TEST(ArabicShaperTest, MirrorsBracketsInsideRightToLeftText) {
    // "(level)" in logical order: the brackets swap so they still open towards the word.
    EXPECT_EQ(ArabicShaper::Shape("(\u0644\u0627)", ArabicShaper::Mode::Plain), "(\uFEFB)");
}

TEST(ArabicShaperTest, SurvivesEmptyAndIllFormedInput) {
    EXPECT_EQ(ArabicShaper::Shape("", ArabicShaper::Mode::Plain), "");
    EXPECT_EQ(ArabicShaper::Shape("\n", ArabicShaper::Mode::Plain), "\n");
    EXPECT_EQ(ArabicShaper::Shape("\xFF", ArabicShaper::Mode::Formatted), "\uFFFD");
}

} // namespace
