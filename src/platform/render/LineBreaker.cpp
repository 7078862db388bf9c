#include "platform/render/LineBreaker.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>

namespace {
bool IsRtl(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// The ICU locale whose line rules suit the language: Japanese is kept in phrases (ICU's "lw=phrase"),
// so a katakana word never loses its last kana to the next line.
icu::Locale BreakLocale(const std::string& language) {
    UErrorCode status = U_ZERO_ERROR;
    const bool japanese = language == "ja" || language.rfind("ja-", 0) == 0;
    icu::Locale locale = icu::Locale::forLanguageTag(japanese ? "ja-u-lw-phrase" : language, status);
    return U_FAILURE(status) ? icu::Locale::getRoot() : locale;
}

// Where a line may break, by ICU's line breaker for the language. breakBefore[i]: a line may start at i.
std::vector<bool> BreakOpportunities(const std::vector<TextGlyph>& glyphs, const std::string& language) {
    std::vector<bool> out(glyphs.size(), false);
    icu::UnicodeString text;
    std::vector<size_t> glyphAt; // UTF-16 offset → glyph index
    for (size_t i = 0; i < glyphs.size(); ++i) {
        text.append(static_cast<UChar32>(glyphs[i].ch));
        glyphAt.resize(size_t(text.length()), i);
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createLineInstance(BreakLocale(language), status));
    if (U_FAILURE(status) || !it) {
        for (size_t i = 1; i < glyphs.size(); ++i)
            out[i] = glyphs[i - 1].ch == U' ';
        return out;
    }
    it->setText(text);
    for (int32_t pos = it->first(); pos != icu::BreakIterator::DONE; pos = it->next())
        if (pos > 0 && size_t(pos) < glyphAt.size()) out[glyphAt[pos]] = true;
    // Korean is set word by word: break at its spaces, never inside a word.
    auto hangul = [](char32_t c) { return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF); };
    for (size_t i = 1; i < glyphs.size(); ++i)
        if (hangul(glyphs[i - 1].ch) && hangul(glyphs[i].ch)) out[i] = false;
    return out;
}

// Thai words are found by a dictionary that splits loanwords and compounds it does not know
// ("วิ|ดี|โอ"); its spaces, which end phrases, are the sure breaks.
bool PrefersSpaces(const std::string& language) { return language == "th" || language.rfind("th-", 0) == 0; }

// Letters and digits written left to right.
bool IsLtr(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7);
}

} // namespace

std::vector<TextLine> BreakLines(const std::vector<TextGlyph>& glyphs, int boxWidth,
                                 const std::string& language) {
    std::vector<TextLine> lines;
    bool rtl = false;
    for (auto& g : glyphs)
        if (IsRtl(g.ch)) {
            rtl = true;
            break;
        }
    std::vector<bool> canBreak;
    if (boxWidth > 0 && !rtl) canBreak = BreakOpportunities(glyphs, language);
    const bool spacesFirst = PrefersSpaces(language);
    if (boxWidth > 0 && rtl) {
        // At spaces, but not inside a name written left to right ("Google Play Games"): its words
        // are in reading order only on one line.
        canBreak.assign(glyphs.size(), false);
        for (size_t i = 1; i < glyphs.size(); ++i)
            canBreak[i] = glyphs[i - 1].ch == U' ' || glyphs[i].ch == U' ';
        for (size_t i = 0; i < glyphs.size();) {
            if (glyphs[i].ch != U' ') {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < glyphs.size() && glyphs[j].ch == U' ')
                ++j;
            if (i > 0 && j < glyphs.size() && IsLtr(glyphs[i - 1].ch) && IsLtr(glyphs[j].ch))
                for (size_t k = i; k <= j; ++k)
                    canBreak[k] = false;
            i = j;
        }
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
            size_t start = p0, lastBreak = std::string::npos, lastSpaceBreak = std::string::npos;
            int width = 0, widthAtBreak = 0, widthAtSpaceBreak = 0;
            for (size_t i = p0; i < p1; ++i) {
                if (i > start && canBreak[i]) {
                    lastBreak = i, widthAtBreak = width;
                    if (isSpace(i - 1)) lastSpaceBreak = i, widthAtSpaceBreak = width;
                }
                width += glyphs[i].advance;
                if (width > boxWidth && spacesFirst && lastSpaceBreak != std::string::npos)
                    lastBreak = lastSpaceBreak, widthAtBreak = widthAtSpaceBreak;
                if (width > boxWidth && lastBreak != std::string::npos) {
                    lines.push_back({start, lastBreak});
                    start = lastBreak;
                    width -= widthAtBreak;
                    while (start < p1 && isSpace(start))
                        width -= glyphs[start++].advance;
                    lastBreak = lastSpaceBreak = std::string::npos;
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
