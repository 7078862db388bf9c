/*
 * Checks the text rules that answers and grid letters depend on: upper-casing under a chosen
 * culture, then measuring, validating and splitting UTF-8 text. The culture is shared state that
 * outlasts a test, so whoever changes it has to set it back.
 */
#include "puzzle/model/CultureCase.h"

#include <gtest/gtest.h>

#include "puzzle/model/LetterText.h"

TEST(CultureUpper, UpperCasesOneCharacterAtATime) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"cat", "CAT"},
        {"MiXeD", "MIXED"},
        {"\xC3\xA4pfel", "\xC3\x84PFEL"}, // äpfel -> ÄPFEL
        {"stra\xC3\x9F"
         "e",
         "STRA\xC3\x9F"
         "E"},                                                    // ß has no one-letter capital: it stays
        {"\xED\x95\x9C\xEA\xB8\x80", "\xED\x95\x9C\xEA\xB8\x80"}, // Hangul has no case
        {"\xE3\x81\x8D\xE3\x81\xA3", "\xE3\x81\x8D\xE3\x81\xA3"}, // kana has no case
        {"a/b/0", "A/B/0"},
        {"ab\xFF"
         "c",
         "AB\xFF"
         "C"}, // an ill-formed byte is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const std::string upper = CultureUpper(c.in);
        EXPECT_EQ(upper, c.out);
        // Capitals must not change the length: turning ß into SS would add a unit.
        EXPECT_EQ(LetterText::Utf16Length(upper), LetterText::Utf16Length(c.in));
    }
}

TEST(CultureUpper, FollowsTheCurrentCulture) {
    SetUpperCaseCulture("tr-TR");
    EXPECT_EQ(CultureUpper("kiwi"), "K\xC4\xB0W\xC4\xB0"); // dotted capital I
    // Back to English, so that later tests do not get the dotted capital.
    SetUpperCaseCulture("en-US");
    EXPECT_EQ(CultureUpper("kiwi"), "KIWI");
}

TEST(LetterText, MeasuresInUtf16Units) {
    EXPECT_EQ(LetterText::Utf16Length("CAT"), 3u);
    EXPECT_EQ(LetterText::Utf16Length("\xEC\x82\xAC\xEA\xB3\xBC"), 2u); // 사과
    EXPECT_EQ(LetterText::Utf16Length("\xF0\x9F\x98\x80"), 2u);         // an emoji needs two units
    EXPECT_TRUE(LetterText::IsBmpOnly("\xE6\xBC\xA2\xE5\xAD\x97"));     // 漢字
    EXPECT_FALSE(LetterText::IsBmpOnly("A\xF0\x9F\x98\x80"));
    // C3 opens a two-byte character whose second byte is absent.
    EXPECT_FALSE(LetterText::IsValidUtf8("A\xC3"));
    // The literal is broken before B because B is a hex digit and would be read as part of the
    // escape.
    const std::vector<std::string> letters = LetterText::SplitLetters("A\xEC\x82\xAC"
                                                                      "B");
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ(letters[1], "\xEC\x82\xAC");
}
