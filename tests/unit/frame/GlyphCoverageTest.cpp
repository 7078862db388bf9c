/*
 * Looks for characters that the game's fonts cannot draw. One test walks the localisation table by
 * language code, the other reads the stage files of each puzzle language; both collect the
 * distinct characters in a set and ask FontLibrary about each of them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/render/FontLibrary.h"
#include "platform/render/TextRenderer.h"
#include "platform/text/ArabicShaper.h"
#include "platform/text/LocalizationTable.h"

// No text of the game may come out as empty boxes: every character of every interface text and of
// every puzzle letter must be drawn by some face of the font chain it is drawn with.
namespace {
bool Drawable(FontLibrary& fonts, const FontAsset& asset, char32_t ch) {
    if (ch < 0x20 || ch == U' ' || ch == 0x200C || ch == 0x200D) return true; // controls and joiners
    return fonts.DrawsCharacter(asset, ch);
}

// The asset interface texts of a language are drawn with (the font choice by system language).
const char* InterfaceFont(const std::string& code) {
    // A code not named here uses englishFont, and that includes "af", whose texts go through the
    // Arabic shaper.
    if (code == "ko") return "koreanFont";
    if (code == "ja") return "japanFont";
    if (code == "zh-CN") return "chinaFont";
    if (code == "zh-TW") return "chinaTraditionalFont";
    return "englishFont";
}
} // namespace

TEST(GlyphCoverage, EveryInterfaceTextInEveryLanguage) {
    FontLibrary fonts;
    auto table = LocalizationTable::LoadFile(BV_SOURCE_DIR "/content/localization/texts.tsv");
    for (const std::string& code : table.Codes()) {
        const FontAsset& asset = fonts.Asset(InterfaceFont(code));
        std::set<char32_t> missing;
        for (const std::string& key : table.Keys()) {
            const std::string* text = table.Find(key, table.CodeIndex(code));
            // A key without a text in this language is passed over; this test is not about missing
            // translations.
            if (!text) continue;
            std::string shown =
                code == "af" ? ArabicShaper::Shape(*text, ArabicShaper::Mode::Formatted) : *text;
            // Shaping can replace letters with other code points, so the output of both modes is
            // checked and not the raw text.
            if (code == "af") shown += ArabicShaper::Shape(*text, ArabicShaper::Mode::Plain);
            for (char32_t ch : DecodeUtf8(shown))
                if (!Drawable(fonts, asset, ch)) missing.insert(ch);
        }
        // The set is ordered, so the character reported first is the one with the lowest code
        // point.
        EXPECT_TRUE(missing.empty()) << code << ": " << missing.size()
                                     << " characters without a glyph, first U+" << std::hex
                                     << (missing.empty() ? 0 : uint32_t(*missing.begin()));
    }
}

TEST(GlyphCoverage, EveryPuzzleLetterInItsLanguagesFont) {
    FontLibrary fonts;
    // The first string of each pair is also the folder name under content/stages, so its spelling
    // must match the folder exactly.
    const std::pair<const char*, const char*> languages[] = {{"English", "englishFont"},
                                                             {"Korean", "koreanFont"},
                                                             {"Japanese", "japanFont"},
                                                             {"SimpleChniese", "chinaFont"},
                                                             {"TraditionalChniese", "chinaTraditionalFont"}};
    for (auto [language, font] : languages) {
        std::set<char32_t> letters;
        for (auto& f :
             std::filesystem::directory_iterator(std::string(BV_SOURCE_DIR "/content/stages/") + language)) {
            std::ifstream in(f.path());
            std::stringstream ss;
            ss << in.rdbuf();
            // Keeps only the letters: white space, slashes and the digits 0 to 9 are left out, so
            // "12/AB" would add A and B.
            for (char32_t ch : DecodeUtf8(ss.str()))
                if (ch > U' ' && ch != U'/' && !(ch >= U'0' && ch <= U'9')) letters.insert(ch);
        }
        // Without this, a folder that yields no letters would pass with nothing missing.
        ASSERT_FALSE(letters.empty()) << language;
        const FontAsset& asset = fonts.Asset(font);
        int missing = 0;
        for (char32_t ch : letters)
            missing += Drawable(fonts, asset, ch) ? 0 : 1;
        EXPECT_EQ(missing, 0) << language;
    }
}
