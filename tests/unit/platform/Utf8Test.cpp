// Text from files and translators is decoded byte by byte: a broken sequence costs one replacement
// character, never the characters after it.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Utf8.h"

TEST(Utf8, DecodesEveryLengthAndReplacesBrokenBytes) {
    // Some literals are split in two because a hex escape takes every hex digit after it: an "a"
    // or "b" written straight on would become part of the escape.
    const struct {
        const char* name;
        std::string bytes;
        std::u32string want;
    } cases[] = {
        {"one to four bytes", "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", U"a\u00E9\u65E5\U0001F600"},
        {"a lone continuation byte",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"a lead byte cut short by the end", "a\xE6\x97", U"a\uFFFD\uFFFD"},
        {"a lead byte followed by no continuation",
         "\xC3"
         "a",
         U"\uFFFDa"},
        {"a byte no sequence starts with",
         "\xFF"
         "a",
         U"\uFFFDa"},
        {"empty", "", U""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUtf8(c.bytes), c.want) << c.name;
}

TEST(Utf8, EncodesWhatItDecodes) {
    // The characters sit where the encoded length changes: U+07FF is the last of two bytes, U+0800
    // the first of three, U+10000 the first of four and U+10FFFF the last of all. U+FFFD is valid
    // text too and comes back as itself.
    for (const std::u32string& s : {std::u32string(U"plain"), std::u32string(U"\u00E9\u07FF\u0800\uFFFD"),
                                    std::u32string(U"\U00010000\U0010FFFF")})
        EXPECT_EQ(DecodeUtf8(EncodeUtf8(s)), s);
}
