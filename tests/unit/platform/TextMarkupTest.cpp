// Rich-text tags become the colour and size of the glyphs they hold; anything else is shown as typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/TextMarkup.h"
#include "platform/render/Utf8.h"

namespace {
// A glyph as the test writes it: its character, colour and pixel size.
struct Shown {
    // One decoded character, not a UTF-8 byte, so a character of several bytes is still one entry.
    char32_t ch;
    Color color;
    int size;
    // Lets whole vectors be compared with ==, so a missing, extra or reordered glyph fails a case
    // just as a wrong colour does.
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this function by its name and argument type and uses it in failure messages, in
// place of a dump of raw bytes. The casts to int keep the colour bytes from being printed as
// characters.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << "'" << EncodeUtf8(std::u32string(1, s.ch)) << "' rgba(" << int(s.color.R8()) << ","
        << int(s.color.G8()) << "," << int(s.color.B8()) << "," << int(s.color.A8()) << ") " << s.size
        << "px";
}

// Runs the same steps for each case: decode the UTF-8, parse the tags, then keep the three values
// of each glyph that the test compares. Characters of an accepted tag give no glyph, so they are
// missing from the result.
std::vector<Shown> Parsed(const std::string& text, const TextStyle& st) {
    std::vector<Shown> out;
    for (const TextGlyph& g : ParseTextMarkup(DecodeUtf8(text), st))
        out.push_back({g.ch, g.color, g.size});
    return out;
}

// Every character of `text` in one colour and size.
std::vector<Shown> All(const std::string& text, Color color, int size) {
    std::vector<Shown> out;
    for (char32_t c : DecodeUtf8(text))
        out.push_back({c, color, size});
    return out;
}

// Puts runs of different styles one after another in reading order, as in a red "a" followed by a
// black "b".
std::vector<Shown> Join(std::vector<std::vector<Shown>> parts) {
    std::vector<Shown> out;
    for (auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The same colour as the default TextStyle, so it marks text that no tag has changed.
const Color kInk = Color::Black();
const Color kRed = Color::RGBA8(255, 0, 0);
} // namespace

TEST(TextMarkup, TagsSetColourAndSizeAndEverythingElseStaysText) {
    TextStyle st; // black, 30 px, one pixel a unit
    TextStyle doubled = st;
    // Only sizes given in tags are multiplied: size=10 gives 20 px, while the text after the end
    // tag is back at the style's own 30 px.
    doubled.pixelsPerUnit = 2;
    TextStyle plain = st;
    plain.richText = false;
    // A tag that is refused must come back letter for letter, so those rows expect the whole input
    // as glyphs. An accepted tag with no end tag holds to the end of the text. In "#ff000080" the
    // last byte, 0x80, is an alpha of 128.
    const struct {
        const char* name;
        std::string text;
        TextStyle style;
        std::vector<Shown> want;
    } cases[] = {
        {"no tags", "ab", st, All("ab", kInk, 30)},
        {"a colour ends at its end tag", "<color=#FF0000>a</color>b", st,
         Join({All("a", kRed, 30), All("b", kInk, 30)})},
        {"alpha from the fourth byte", "<color=#ff000080>a", st, All("a", Color::RGBA8(255, 0, 0, 128), 30)},
        {"a colour by name", "<color=white>a", st, All("a", Color::White(), 30)},
        {"colours nest", "<color=red><color=#0000FF>a</color>b</color>c", st,
         Join({All("a", Color::RGBA8(0, 0, 255), 30), All("b", kRed, 30), All("c", kInk, 30)})},
        {"a size is in the text's units", "<size=10>a</size>b", doubled,
         Join({All("a", kInk, 20), All("b", kInk, 30)})},
        {"sizes stop at 400 units", "<size=999>a", st, All("a", kInk, 400)},
        {"a size past any int stops at 400 too", "<size=99999999999999999999>a", st, All("a", kInk, 400)},
        {"a size is one pixel at least", "<size=0>a", st, All("a", kInk, 1)},
        {"an unknown colour is text", "<color=nope>a", st, All("<color=nope>a", kInk, 30)},
        {"a short hex colour is text", "<color=#F00>a", st, All("<color=#F00>a", kInk, 30)},
        {"a size that is no number is text", "<size=1x>a", st, All("<size=1x>a", kInk, 30)},
        {"an empty size is text", "<size=>a", st, All("<size=>a", kInk, 30)},
        {"an end tag with nothing open is text", "</color></size>a", st, All("</color></size>a", kInk, 30)},
        {"an unknown tag is text", "<b>a</b>", st, All("<b>a</b>", kInk, 30)},
        {"an unclosed tag is text", "<color=white", st, All("<color=white", kInk, 30)},
        {"plain text keeps its tags", "<color=white>a", plain, All("<color=white>a", kInk, 30)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parsed(c.text, c.style), c.want) << c.name;
}
