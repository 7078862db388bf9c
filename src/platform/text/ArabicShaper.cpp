/*
 * Turns UTF-8 text into code points, cuts it at '\n' and passes each line through FriBidi's bidi,
 * joining, shaping and reordering steps, then encodes it back to UTF-8. Shape drives the loop and
 * writes the line breaks, while ShapeLine appends each finished line to the same output string.
 * The FriBidi steps feed one another through arrays that run parallel to the code points, so their
 * order matters.
 */
#include "platform/text/ArabicShaper.h"

#include <fribidi.h>
#include <unicode/utf8.h>
#include <vector>

namespace {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        // Moves i past the sequence it read, even an ill-formed one, where c turns negative; so
        // the loop always ends.
        U8_NEXT(s, i, length, c);
        out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    uint8_t bytes[U8_MAX_LENGTH];
    int32_t n = 0;
    // Does no bounds or validity check: the buffer of U8_MAX_LENGTH holds the longest sequence a
    // code point can need.
    U8_APPEND_UNSAFE(bytes, n, c);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

bool IsBidiControl(char32_t c) {
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void ShapeLine(std::u32string line, ArabicShaper::Mode mode, std::string& out) {
    if (mode == ArabicShaper::Mode::Plain) {
        std::u32string kept;
        kept.reserve(line.size());
        for (char32_t c : line) {
            if (ArabicShaper::IsTashkeel(c)) continue;
            // Keeps the digit's value: '3' becomes U+0660 + 3 = U+0663.
            kept.push_back(c >= U'0' && c <= U'9' ? U'\u0660' + (c - U'0') : c);
        }
        line.swap(kept);
    }
    // Also reached when a plain line held nothing but tashkeel; Shape still writes its line break.
    if (line.empty()) return;

    const auto len = static_cast<FriBidiStrIndex>(line.size());
    std::vector<FriBidiChar> str(line.begin(), line.end());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    std::vector<FriBidiArabicProp> joining(line.size());

    fribidi_get_bidi_types(str.data(), len, types.data());
    fribidi_get_bracket_types(str.data(), len, types.data(), brackets.data());
    // Passed by address because FriBidi writes the resolved direction back, and the reordering
    // below reads it.
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()) == 0) {
        // FriBidi only fails on memory; show the text unshaped rather than nothing.
        for (char32_t c : line)
            AppendUtf8(out, c);
        return;
    }
    fribidi_get_joining_types(str.data(), len, joining.data());
    // Refines the joining types in place from each letter's neighbours, which must still be in
    // logical order here.
    fribidi_join_arabic(types.data(), len, levels.data(), joining.data());

    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    // Swaps letters for their contextual forms within str without changing its length, hence the
    // fillers skipped below.
    fribidi_shape(flags, levels.data(), len, joining.data(), str.data());
    // On failure (memory only) the shaped text stays in logical order, which still reads.
    const FriBidiLevel maxLevel =
        fribidi_reorder_line(flags, types.data(), len, 0, base, levels.data(), str.data(), nullptr);
    static_cast<void>(maxLevel);

    for (FriBidiChar c : str) {
        // A lam-alef ligature leaves a filler where its alef was.
        if (c == FRIBIDI_CHAR_FILL) continue;
        // Direction marks and isolates have done their work in the reordering; nothing draws them.
        if (IsBidiControl(c)) continue;
        AppendUtf8(out, static_cast<char32_t>(c));
    }
}

} // namespace

bool ArabicShaper::IsTashkeel(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || (c >= 0x06E7 && c <= 0x06E8) ||
           (c >= 0x06EA && c <= 0x06ED) || (c >= 0x08D3 && c <= 0x08FF && c != 0x08E2);
}

std::string ArabicShaper::Shape(std::string_view text, Mode mode) {
    std::string out;
    // Shaping can lengthen the text: a two-byte Arabic letter may become a three-byte presentation
    // form.
    out.reserve(text.size() * 2);
    std::u32string all = DecodeUtf8(text);
    std::size_t start = 0;
    // Runs once more after a final '\n', so "a\n" gives the lines "a" and "" and keeps its break.
    while (true) {
        std::size_t end = all.find(U'\n', start);
        ShapeLine(all.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start), mode,
                  out);
        if (end == std::u32string::npos) break;
        out.push_back('\n');
        start = end + 1;
    }
    return out;
}
