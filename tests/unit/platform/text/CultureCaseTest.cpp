/*
 * Checks upper-casing by culture for single characters, UTF-16 and UTF-8. The rule behind the
 * cases is that a text keeps its number of UTF-16 units: a letter whose capital would take several
 * characters stays as it is, and so do broken input units. The table test runs one culture and
 * text at a time, and the last test ties UpperInEveryCulture to what ToUpperUtf8 does in seven
 * cultures.
 */
#include "platform/text/CultureCase.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// UTF-16 units of well-formed UTF-8: one per character, two past the BMP.
size_t Utf16Units(std::string_view utf8) {
    size_t n = 0;
    // Continuation bytes (10xxxxxx) are skipped and each lead byte counts for its character: ß is
    // C3 9F and gives 1, while a lead of F0 or more gives 2. The byte is read as unsigned because
    // a signed char could never reach 0xF0.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) n += c >= 0xF0 ? 2 : 1;
    return n;
}

struct UpperCase {
    const char* culture;
    const char* text;
    const char* upper;
};
// GoogleTest finds this by argument lookup and uses it to show the parameter; without it a failing
// case would be printed as raw bytes.
void PrintTo(const UpperCase& c, std::ostream* os) { *os << '"' << c.text << "\" in " << c.culture; }

class CultureCaseTableTest : public testing::TestWithParam<UpperCase> {};

TEST_P(CultureCaseTableTest, UpperCasesPerCharacter) {
    const UpperCase& c = GetParam();
    const std::string upper = CultureCase::ToUpperUtf8(c.text, c.culture);
    EXPECT_EQ(upper, c.upper) << c.culture << " " << c.text;
    EXPECT_EQ(Utf16Units(upper), Utf16Units(c.text)) << "every letter cell keeps one character";
}

INSTANTIATE_TEST_SUITE_P(
    Cultures, CultureCaseTableTest,
    testing::Values(UpperCase{"en-US", "level 12", "LEVEL 12"}, UpperCase{"en-US", "MiXeD", "MIXED"},
                    UpperCase{"en-US", "a/b/0", "A/B/0"}, UpperCase{"en-US", "äpfel", "ÄPFEL"},
                    UpperCase{"en-US", "istanbul ılık", "ISTANBUL ILIK"},
                    UpperCase{"tr-TR", "istanbul ılık", "İSTANBUL ILIK"}, UpperCase{"tr", "seviye", "SEVİYE"},
                    UpperCase{"az", "iqlim", "İQLİM"}, UpperCase{"az-Latn-AZ", "ıi", "Iİ"},
                    UpperCase{"de-DE", "straße", "STRAßE"}, UpperCase{"en-US", "ŉ ǰ ﬁ", "ŉ ǰ ﬁ"},
                    UpperCase{"fr-FR", "étape", "ÉTAPE"}, UpperCase{"ru-RU", "уровень", "УРОВЕНЬ"},
                    UpperCase{"vi-VN", "màn chơi", "MÀN CHƠI"}, UpperCase{"ko-KR", "레벨 한글", "레벨 한글"},
                    UpperCase{"ja-JP", "ひらがな カタカナ ｶﾀｶﾅ", "ひらがな カタカナ ｶﾀｶﾅ"},
                    UpperCase{"zh-CN", "第5关", "第5关"}, UpperCase{"", "mixed ß", "MIXED ß"}));

TEST(CultureCaseTest, SingleCharacters) {
    EXPECT_EQ(CultureCase::ToUpper(U'i', "tr-TR"), U'\u0130');
    EXPECT_EQ(CultureCase::ToUpper(U'\u0131', "tr-TR"), U'I');
    EXPECT_EQ(CultureCase::ToUpper(U'i', "en-US"), U'I');
    EXPECT_EQ(CultureCase::ToUpper(U'\u00DF', "de"), U'\u00DF');
    EXPECT_EQ(CultureCase::ToUpper(U'\u01C6', "en"), U'\u01C4') << "dž has the one-letter capital DŽ";
    EXPECT_EQ(CultureCase::ToUpper(U'\U00010428', "en"), U'\U00010400') << "Deseret, outside the BMP";
    EXPECT_EQ(CultureCase::ToUpper(U'\xD800', "en"), U'\xD800');
    // One past the last code point, U+10FFFF: not a character, so it comes back unchanged like the
    // lone surrogate above.
    EXPECT_EQ(CultureCase::ToUpper(0x110000, "en"), char32_t{0x110000});
}

TEST(CultureCaseTest, Utf16KeepsItsLengthAndLoneSurrogates) {
    // Six units: i, ß, a surrogate pair for U+10428, a low surrogate with no partner, and ǰ. The
    // pair must be changed as one character and the lone unit passed through.
    const std::u16string text = u"iß\U00010428\xDC00ǰ";
    const std::u16string upper = CultureCase::ToUpper(text, "tr-TR");
    EXPECT_EQ(upper.size(), text.size());
    EXPECT_EQ(upper, u"İß\U00010400\xDC00ǰ");
}

TEST(CultureCaseTest, Utf8KeepsIllFormedBytes) {
    // The literal is split because \xFFb would be read as one longer hex escape.
    EXPECT_EQ(CultureCase::ToUpperUtf8("a\xFF"
                                       "b",
                                       "en"),
              "A\xFF"
              "B");
}

} // namespace

// A text that is upper case in every culture is left alone by each of them, and one with a letter some
// culture capitalises is not taken for one.
TEST(CultureCaseTest, UpperInEveryCultureMeansNoCultureChangesIt) {
    struct Case {
        const char* text;
        bool upper;
    };
    const Case cases[] = {
        {"", true},
        {"12 3 CAT DOG C/A/T 0/0", true},
        {"가나다 かな 漢字", true},
        {"ÇİĞÖŞÜ ΑΒΓ АБВ", true},
        {"CAt", false},
        {"i", false},       // İ in tr-TR and az, I elsewhere
        {"ά", false},       // Α in el, Ά elsewhere
        {"\xFF\xFE", true}, // ill-formed bytes are kept as they are
    };
    const char* cultures[] = {"en-US", "tr-TR", "az", "el", "lt", "nl", "hy"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CultureCase::UpperInEveryCulture(c.text), c.upper);
        // The promise runs one way here: a text reported as upper must survive each culture below,
        // while for the others nothing more is checked.
        if (!c.upper) continue;
        for (const char* culture : cultures)
            EXPECT_EQ(CultureCase::ToUpperUtf8(c.text, culture), c.text) << culture;
    }
}
