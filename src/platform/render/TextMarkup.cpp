/*
 * Walks the text once, dropping the tags it understands and giving each remaining character the
 * colour and size on top of two stacks. The stacks are independent, so colour and size tags may
 * overlap without being properly nested. The result holds one glyph for each character kept, line
 * breaks included.
 */
#include "platform/render/TextMarkup.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Utf8.h"

namespace {
// A colour tag's value: "#RRGGBB", "#RRGGBBAA" or one of a few common names ("white").
bool ParseHexColor(const std::u32string& s, Color& out) {
    static const struct {
        const char32_t* name;
        Color color;
    } kNamed[] = {{U"white", Color::White()}, {U"black", Color::Black()},
                  {U"red", {1, 0, 0, 1}},     {U"green", {0, 0.5f, 0, 1}},
                  {U"blue", {0, 0, 1, 1}},    {U"yellow", {1, 0.92f, 0.016f, 1}}};
    for (const auto& n : kNamed)
        if (s == n.name) {
            out = n.color;
            return true;
        }
    // Both lengths count the '#'. Every failing path leaves the output colour untouched.
    if (s.empty() || s[0] != U'#' || (s.size() != 7 && s.size() != 9)) return false;
    unsigned v[4] = {0, 0, 0, 255};
    // Each turn reads the two digits after position i. In "#FF8000", i = 2 reads "80", which is
    // 128, into the green slot; without a fourth pair alpha stays 255.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        unsigned byte = 0;
        for (int k = 1; k <= 2; ++k) {
            char32_t c = s[i + k];
            int d = c >= U'0' && c <= U'9'   ? int(c - U'0')
                    : c >= U'a' && c <= U'f' ? int(c - U'a' + 10)
                    : c >= U'A' && c <= U'F' ? int(c - U'A' + 10)
                                             : -1;
            if (d < 0) return false;
            byte = byte * 16 + unsigned(d);
        }
        v[i / 2] = byte;
    }
    out = Color::RGBA8(v[0], v[1], v[2], v[3]);
    return true;
}
// The digits of a size tag as units, at most 400 however many digits a text brings.
int SizeUnits(const std::u32string& digits) {
    int units = 0;
    // Capping at every digit, not at the end, keeps the product at 4009 or less, so a long run of
    // digits cannot overflow.
    for (char32_t d : digits)
        units = std::min(400, units * 10 + int(d - U'0'));
    return units;
}
} // namespace

std::vector<TextGlyph> ParseTextMarkup(const std::u32string& text, const TextStyle& st) {
    std::vector<TextGlyph> out;
    // The style's own colour and size sit at the bottom and are not popped: an end tag with
    // nothing open fails the size check below and stays as text.
    std::vector<Color> colors{st.color};
    std::vector<int> sizes{st.pixelSize};
    for (size_t i = 0; i < text.size(); ++i) {
        if (st.richText && text[i] == U'<') {
            size_t close = text.find(U'>', i);
            if (close != std::u32string::npos) {
                std::u32string tag = text.substr(i + 1, close - i - 1);
                bool used = true;
                Color c;
                // Sizes are scaled to pixels and rounded, with a floor of 1: <size=30> at 0.5
                // pixels a unit gives 15, and <size=0> gives 1.
                if (tag.rfind(U"color=", 0) == 0 && ParseHexColor(tag.substr(6), c))
                    colors.push_back(c);
                else if (tag == U"/color" && colors.size() > 1)
                    colors.pop_back();
                else if (tag.rfind(U"size=", 0) == 0 && tag.size() > 5 &&
                         std::all_of(tag.begin() + 5, tag.end(),
                                     [](char32_t d) { return d >= U'0' && d <= U'9'; }))
                    sizes.push_back(
                        std::max(1, int(std::lround(SizeUnits(tag.substr(5)) * st.pixelsPerUnit))));
                else if (tag == U"/size" && sizes.size() > 1)
                    sizes.pop_back();
                else
                    used = false;
                // For an unused tag only the '<' is emitted and the scan goes on right behind it.
                // In "a<b <color=red>" the first '<' finds the last '>', fails as a tag, and the
                // colour tag is still recognised in its turn.
                if (used) {
                    i = close;
                    continue;
                }
            }
        }
        out.push_back({text[i], colors.back(), sizes.back(), 0});
    }
    return out;
}
