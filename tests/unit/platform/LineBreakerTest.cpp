// Lines fill up to the box and break only where the script allows: at spaces, between CJK characters
// but never before closing punctuation, Japanese between phrases, Thai at its spaces first, Korean only
// between words, right-to-left from the right end; the game's own texts never break inside a word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/LineBreaker.h"
#include "platform/render/Utf8.h"
#include "platform/text/ArabicShaper.h"
#include "platform/text/LocalizationTable.h"

namespace {
// The glyphs of `text`, every character ten pixels wide (controls that steer wrapping none).
std::vector<TextGlyph> Glyphs(const std::string& text) {
    std::vector<TextGlyph> glyphs;
    for (char32_t c : DecodeUtf8(text))
        glyphs.push_back({c, Color::Black(), 30, 0, c == U'\n' || IsInvisibleControl(c) ? 0 : 10});
    return glyphs;
}

// Each line of `text` broken within `boxWidth` by the rules of `language`.
std::vector<std::string> Lines(const std::string& text, int boxWidth, const std::string& language = {}) {
    const std::vector<TextGlyph> glyphs = Glyphs(text);
    std::vector<std::string> out;
    for (auto [a, b] : BreakLines(glyphs, boxWidth, language)) {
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

TEST(LineBreaker, BreaksByTheRulesOfTheTextsLanguage) {
    using L = std::vector<std::string>;
    const struct {
        const char* name;
        std::string language, text;
        int boxWidth;
        L want;
    } cases[] = {
        {"Japanese keeps a katakana word whole", "ja", "無料で60コイン", 70, L{"無料で", "60コイン"}},
        {"Japanese breaks between phrases", "ja", "短い動画を見て、60コインを無料でゲット！", 100,
         L{"短い動画を見て、", "60コインを無料で", "ゲット！"}},
        {"Thai breaks at a space before its dictionary", "th", "ดูวิดีโอสั้นๆ เพื่อรับเหรียญ", 200,
         L{"ดูวิดีโอสั้นๆ ", "เพื่อรับเหรียญ"}},
        {"word joiners keep a Thai word whole", "th", "ดูวิ\u2060ดี\u2060โอสั้นๆ", 60,
         L{"ดูวิ\u2060ดี\u2060โอ", "สั้นๆ"}},
        {"Chinese between characters, not before closing punctuation", "zh-Hant", "觀看影片即可獲得金幣！",
         100, L{"觀看影片即可獲得金", "幣！"}},
        {"Korean between words", "ko", "영상을 보면 코인을", 50, L{"영상을 ", "보면 ", "코인을"}},
        {"a no-break space keeps a number with its word", "ru", "получите в\u00A02\u00A0раза больше", 120,
         L{"получите ", "в\u00A02\u00A0раза ", "больше"}},
        {"a non-breaking hyphen keeps 2-mal whole", "de", "erhalte 2\u2011mal so", 120,
         L{"erhalte ", "2\u2011mal so"}},
        {"a language ICU does not know takes the root rules", "xx-nonsense", "hello world", 60,
         L{"hello ", "world"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(c.text, c.boxWidth, c.language), c.want) << c.name;
}

namespace {
// The column of `code` in `table`, and its text of `key` with XX as `number`.
std::string TextOf(const LocalizationTable& table, const std::string& key, const std::string& code,
                   const std::string& number) {
    const std::string* cell = table.Find(key, table.CodeIndex(code));
    if (!cell) return {};
    std::string s = *cell;
    for (size_t at = s.find("XX"); at != std::string::npos; at = s.find("XX"))
        s.replace(at, 2, number);
    return s;
}

// `text` with the characters that only steer wrapping taken out or read as what they look like.
std::u32string AsSeen(const std::vector<TextGlyph>& glyphs, size_t from, size_t to) {
    std::u32string out;
    for (size_t i = from; i < to; ++i) {
        char32_t c = glyphs[i].ch;
        if (IsInvisibleControl(c)) continue;
        out += c == 0x00A0 ? U' ' : c == 0x2011 ? U'-' : c;
    }
    return out;
}
} // namespace

// The texts where a line broke inside a word, broken in every box from one character wide to the
// whole text: no line ever ends inside the word.
TEST(LineBreaker, TheGamesTextsNeverBreakInsideAWord) {
    const LocalizationTable texts =
        LocalizationTable::LoadFile(BV_SOURCE_DIR "/content/localization/texts.tsv");
    const LocalizationTable terms =
        LocalizationTable::LoadFile(BV_SOURCE_DIR "/content/localization/cloudTerms.tsv");
    const struct {
        const LocalizationTable& table;
        const char *key, *code, *language, *number, *word;
    } cases[] = {
        {texts, "freeCoin", "ja", "ja", "60", "コイン"},
        {texts, "showAdDesc", "ja", "ja", "60", "コイン"},
        {texts, "showAdDesc", "ja", "ja", "60", "ゲット"},
        {texts, "coinAdDesc", "ja", "ja", "2", "コイン"},
        {texts, "settingTitle", "th", "th", "", "การตั้งค่า"},
        {texts, "settingTutoDesc", "th", "th", "", "การตั้งค่า"},
        {texts, "showAdDesc", "th", "th", "60", "วิดีโอ"},
        {texts, "watch", "th", "th", "", "วิดีโอ"},
        {texts, "collectionTitle", "th", "th", "", "คอลเลกชัน"},
        {terms, "checkCloudActivation_And", "th", "th", "", "คลาวด์"},
        {terms, "askSyncDesc_And", "th", "th", "", "ความคืบหน้า"},
        {terms, "activationCloudDesc_iOS", "th", "th", "", "บันทึก"},
        {texts, "coinAdDesc", "de", "de", "2", "2-mal"},
        {texts, "coinAdDesc", "ru", "ru", "2", "в 2 раза"},
        {texts, "showAdDesc", "en", "en", "60", "60 free"},
        {texts, "freeCoin", "vi-VN", "vi", "60", "60 xu"},
        {texts, "freeCoin", "th", "th", "60", "60 เหรียญ"},
    };
    for (const auto& c : cases) {
        const std::string text = TextOf(c.table, c.key, c.code, c.number);
        const std::string what = std::string(c.key) + " in " + c.code;
        ASSERT_FALSE(text.empty()) << what;
        const std::vector<TextGlyph> glyphs = Glyphs(text);
        const std::u32string seen = AsSeen(glyphs, 0, glyphs.size()), word = DecodeUtf8(c.word);
        ASSERT_NE(seen.find(word), std::u32string::npos) << what << " holds " << c.word;
        for (int box = 10; box <= 10 * int(glyphs.size()) + 10; box += 10) {
            const std::vector<TextLine> lines = BreakLines(glyphs, box, c.language);
            for (size_t li = 1; li < lines.size(); ++li) {
                // Where the line starts, counted in what is seen: inside the word is a fault.
                const size_t at = AsSeen(glyphs, 0, lines[li].first).size();
                for (size_t w = seen.find(word); w != std::u32string::npos; w = seen.find(word, w + 1))
                    EXPECT_FALSE(at > w && at < w + word.size())
                        << what << " breaks inside \"" << c.word << "\" in a box " << box << " px wide";
            }
        }
    }
}

// Arabic paragraphs arrive shaped, right to left: broken, they read from the top line down, from both
// tables, and a name written left to right inside one stays on one line (split, its words would be
// read in the wrong order).
TEST(LineBreaker, ArabicParagraphsReadFromTheTopLine) {
    const LocalizationTable texts =
        LocalizationTable::LoadFile(BV_SOURCE_DIR "/content/localization/texts.tsv");
    const LocalizationTable terms =
        LocalizationTable::LoadFile(BV_SOURCE_DIR "/content/localization/cloudTerms.tsv");
    const struct {
        const LocalizationTable& table;
        const char *key, *first, *last, *whole;
    } cases[] = {
        {texts, "settingTutoDesc", "يمكنك", "لغة.", ""},
        {texts, "showAdDesc", "شاهد", "مجانًا!", ""},
        {terms, "askSyncDesc_And", "وجدنا", "الجهاز.", ""},
        {terms, "gameDataSyncDesc_And", "سجّل", "جهاز.", "Google Play Games"},
        {terms, "deativationCloudDesc_And", "الحفظ", "تقدمك.", "Google Play Games"},
    };
    for (const auto& c : cases) {
        const std::string logical = TextOf(c.table, c.key, "af", "60");
        ASSERT_FALSE(logical.empty()) << c.key;
        const std::vector<TextGlyph> glyphs =
            Glyphs(ArabicShaper::Shape(logical, ArabicShaper::Mode::Formatted));
        const std::u32string first = DecodeUtf8(ArabicShaper::Shape(c.first, ArabicShaper::Mode::Formatted));
        const std::u32string last = DecodeUtf8(ArabicShaper::Shape(c.last, ArabicShaper::Mode::Formatted));
        for (int box : {150, 250, 400}) {
            const std::vector<TextLine> lines = BreakLines(glyphs, box, "ar");
            ASSERT_GE(lines.size(), 2u) << c.key << " at " << box;
            const std::u32string top = AsSeen(glyphs, lines.front().first, lines.front().second);
            const std::u32string bottom = AsSeen(glyphs, lines.back().first, lines.back().second);
            EXPECT_NE(top.find(first), std::u32string::npos)
                << c.key << " at " << box << ": the top line starts it";
            EXPECT_NE(bottom.find(last), std::u32string::npos)
                << c.key << " at " << box << ": the last line ends it";
            if (!*c.whole) continue;
            bool together = false;
            for (auto [a, b] : lines)
                together = together || AsSeen(glyphs, a, b).find(DecodeUtf8(c.whole)) != std::u32string::npos;
            EXPECT_TRUE(together) << c.key << " at " << box << ": " << c.whole << " on one line";
        }
    }
}
