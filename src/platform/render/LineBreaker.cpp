#include "platform/render/LineBreaker.h"

#include <unicode/ubrk.h>

#include <string>

namespace {
bool IsRtl(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Where a line may break, by the Unicode line-breaking rules (ICU): spaces, between CJK characters
// but not before closing punctuation, Thai by its dictionary. breakBefore[i]: a line may start at i.
std::vector<bool> BreakOpportunities(const std::vector<TextGlyph>& glyphs) {
    std::vector<bool> out(glyphs.size(), false);
    std::u16string text;
    std::vector<size_t> glyphAt; // UTF-16 offset → glyph index
    for (size_t i = 0; i < glyphs.size(); ++i) {
        char32_t c = glyphs[i].ch;
        if (c >= 0x10000) {
            text += char16_t(0xD800 + ((c - 0x10000) >> 10));
            text += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            glyphAt.push_back(i);
            glyphAt.push_back(i);
        } else {
            text += char16_t(c);
            glyphAt.push_back(i);
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_LINE, "", reinterpret_cast<const UChar*>(text.data()),
                                   static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        for (size_t i = 1; i < glyphs.size(); ++i)
            out[i] = glyphs[i - 1].ch == U' ';
        return out;
    }
    for (int32_t pos = ubrk_first(it); pos != UBRK_DONE; pos = ubrk_next(it))
        if (pos > 0 && size_t(pos) < glyphAt.size()) out[glyphAt[pos]] = true;
    ubrk_close(it);
    // Korean is set word by word: break at its spaces, never inside a word.
    auto hangul = [](char32_t c) { return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF); };
    for (size_t i = 1; i < glyphs.size(); ++i)
        if (hangul(glyphs[i - 1].ch) && hangul(glyphs[i].ch)) out[i] = false;
    return out;
}

} // namespace

std::vector<TextLine> BreakLines(const std::vector<TextGlyph>& glyphs, int boxWidth) {
    std::vector<TextLine> lines;
    bool rtl = false;
    for (auto& g : glyphs)
        if (IsRtl(g.ch)) {
            rtl = true;
            break;
        }
    std::vector<bool> canBreak;
    if (boxWidth > 0 && !rtl) canBreak = BreakOpportunities(glyphs);
    if (boxWidth > 0 && rtl) {
        canBreak.assign(glyphs.size(), false);
        for (size_t i = 1; i < glyphs.size(); ++i)
            canBreak[i] = glyphs[i - 1].ch == U' ' || glyphs[i].ch == U' ';
    }
    auto isSpace = [&](size_t i) { return glyphs[i].ch == U' '; };
    size_t p0 = 0;
    while (p0 <= glyphs.size()) {
        size_t p1 = p0;
        while (p1 < glyphs.size() && glyphs[p1].ch != U'\n')
            ++p1;
        if (boxWidth <= 0) {
            lines.push_back({p0, p1});
        } else if (!rtl) {
            size_t start = p0, lastBreak = std::string::npos;
            int width = 0, widthAtBreak = 0;
            for (size_t i = p0; i < p1; ++i) {
                if (i > start && canBreak[i]) lastBreak = i, widthAtBreak = width;
                width += glyphs[i].advance;
                if (width > boxWidth && lastBreak != std::string::npos) {
                    lines.push_back({start, lastBreak});
                    start = lastBreak;
                    width -= widthAtBreak;
                    while (start < p1 && isSpace(start))
                        width -= glyphs[start++].advance;
                    lastBreak = std::string::npos;
                }
            }
            lines.push_back({start, p1});
        } else {
            size_t end = p1, lastBreak = std::string::npos;
            int width = 0, widthAtBreak = 0;
            for (size_t i = p1; i-- > p0;) {
                width += glyphs[i].advance;
                if (i > p0 && canBreak[i] && i < end) lastBreak = i, widthAtBreak = width;
                if (width > boxWidth && lastBreak != std::string::npos && lastBreak > i) {
                    lines.push_back({lastBreak, end});
                    end = lastBreak;
                    width -= widthAtBreak;
                    while (end > p0 && isSpace(end - 1))
                        width -= glyphs[--end].advance;
                    lastBreak = std::string::npos;
                }
            }
            lines.push_back({p0, end});
        }
        p0 = p1 + 1;
    }
    // Spaces at the start of a line take no room.
    for (auto& [a, b] : lines)
        while (a < b && isSpace(a))
            ++a;
    return lines;
}
