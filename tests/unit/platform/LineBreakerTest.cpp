// Lines fill up to the box and break only where the script allows: at spaces, between CJK characters
// but never before closing punctuation, Korean only between words, right-to-left from the right end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/LineBreaker.h"
#include "platform/render/Utf8.h"

namespace {
// Each line of `text` (every character ten pixels wide) broken within `boxWidth`.
std::vector<std::string> Lines(const std::string& text, int boxWidth) {
    std::vector<TextGlyph> glyphs;
    for (char32_t c : DecodeUtf8(text))
        glyphs.push_back({c, Color::Black(), 30, 0, c == U'\n' ? 0 : 10});
    std::vector<std::string> out;
    for (auto [a, b] : BreakLines(glyphs, boxWidth)) {
        std::u32string line;
        for (size_t i = a; i < b; ++i)
            line += glyphs[i].ch;
        out.push_back(EncodeUtf8(line));
    }
    return out;
}
} // namespace

TEST(LineBreaker, BreaksWhereTheScriptAllows) {
    using L = std::vector<std::string>;
    const struct {
        const char* name;
        std::string text;
        int boxWidth;
        L want;
    } cases[] = {
        {"no box: only line feeds break", "hello world\nagain", 0, L{"hello world", "again"}},
        {"a line feed breaks inside the box", "ab\ncd", 100, L{"ab", "cd"}},
        {"at a space; the next line starts after it", "hello world", 60, L{"hello ", "world"}},
        {"spaces starting a line take no room", "ab   cd", 30, L{"ab   ", "cd"}},
        {"a word longer than the box stays whole", "abcdefgh", 30, L{"abcdefgh"}},
        {"everything fits", "hello world", 110, L{"hello world"}},
        {"between CJK characters", "日本語の文章", 30, L{"日本語", "の文章"}},
        {"never before closing punctuation", "日本。語", 20, L{"日", "本。", "語"}},
        {"Korean between words", "한국어 단어", 30, L{"한국어 ", "단어"}},
        {"a Korean word longer than the box stays whole", "가나다라", 20, L{"가나다라"}},
        {"right to left from the right end", "אב גד", 20, L{"גד", "אב"}},
        {"an empty text is one empty line", "", 50, L{""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(c.text, c.boxWidth), c.want) << c.name;
}
