/*
 * Checks how text is measured in UTF-16 units, tested for characters outside the BMP, validated,
 * and split into letters.
 */
#include "puzzle/model/LetterText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(LetterText, MeasuresInUtf16Units) {
    EXPECT_EQ(LetterText::Utf16Length("CAT"), 3u);
    EXPECT_EQ(LetterText::Utf16Length("\xEC\x82\xAC\xEA\xB3\xBC"), 2u); // 사과
    EXPECT_EQ(LetterText::Utf16Length("\xF0\x9F\x98\x80"), 2u);         // an emoji needs two units
    EXPECT_TRUE(LetterText::IsBmpOnly("\xE6\xBC\xA2\xE5\xAD\x97"));     // 漢字
    EXPECT_FALSE(LetterText::IsBmpOnly("A\xF0\x9F\x98\x80"));
    EXPECT_FALSE(LetterText::IsValidUtf8("A\xC3"));
    // The literal is split before B, because the hex escape would otherwise swallow it as another
    // digit.
    const std::vector<std::string> letters = LetterText::SplitLetters("A\xEC\x82\xAC"
                                                                      "B");
    ASSERT_EQ(letters.size(), 3u);
    EXPECT_EQ(letters[1], "\xEC\x82\xAC");
}
