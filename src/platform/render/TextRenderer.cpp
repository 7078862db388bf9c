#include "platform/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <unicode/ubrk.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            unsigned char cc = s[i + k];
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out += ok ? cp : U'\uFFFD';
        i += ok ? n : 1;
    }
    return out;
}

std::string EncodeUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800)
            out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
        else if (c < 0x10000)
            out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)),
                out += char(0x80 | (c & 0x3F));
        else
            out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F)),
                out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
    return out;
}

namespace {
struct Glyph {
    char32_t ch;
    Color color;
    int size;
    int face;
    int advance = 0;
};

bool ParseHexColor(const std::u32string& s, Color& out) {
    if (s.empty() || s[0] != U'#' || (s.size() != 7 && s.size() != 9)) return false;
    unsigned v[4] = {0, 0, 0, 255};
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

// Splits rich text into glyphs with their colour and size; unknown or broken tags stay as text.
std::vector<Glyph> Parse(const std::u32string& text, const TextStyle& st) {
    std::vector<Glyph> out;
    std::vector<Color> colors{st.color};
    std::vector<int> sizes{st.pixelSize};
    for (size_t i = 0; i < text.size(); ++i) {
        if (st.richText && text[i] == U'<') {
            size_t close = text.find(U'>', i);
            if (close != std::u32string::npos) {
                std::u32string tag = text.substr(i + 1, close - i - 1);
                bool used = true;
                Color c;
                if (tag.rfind(U"color=", 0) == 0 && ParseHexColor(tag.substr(6), c))
                    colors.push_back(c);
                else if (tag == U"/color" && colors.size() > 1)
                    colors.pop_back();
                else if (tag.rfind(U"size=", 0) == 0 && tag.size() > 5 &&
                         std::all_of(tag.begin() + 5, tag.end(),
                                     [](char32_t d) { return d >= U'0' && d <= U'9'; }))
                    sizes.push_back(std::max(
                        1, int(std::lround(std::min(400, std::stoi(EncodeUtf8(tag.substr(5)))) * st.pixelsPerUnit))));
                else if (tag == U"/size" && sizes.size() > 1)
                    sizes.pop_back();
                else
                    used = false;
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

bool IsRtl(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Where a line may break, by the Unicode line-breaking rules (ICU): spaces, between CJK characters
// but not before closing punctuation, Thai by its dictionary. breakBefore[i]: a line may start at i.
std::vector<bool> BreakOpportunities(const std::vector<Glyph>& glyphs) {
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

// Greedy line filling within `boxWidth` (0: no wrapping); explicit line feeds always break.
// Right-to-left text arrives in visual order, so its lines are taken from the right end.
std::vector<std::pair<size_t, size_t>> BreakLines(const std::vector<Glyph>& glyphs, int boxWidth) {
    std::vector<std::pair<size_t, size_t>> lines;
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
} // namespace

TextRenderer::~TextRenderer() { Clear(); }

void TextRenderer::Clear() {
    for (auto& [k, e] : cache_)
        renderer_.DestroyTexture(e.image.texture);
    cache_.clear();
}

std::string TextRenderer::Key(const std::string& utf8, const TextStyle& st) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "|%d|%08x|%d|%d|%d|%.2f|%d|%.4f|", st.pixelSize,
                  (st.color.R8() << 24) | (st.color.G8() << 16) | (st.color.B8() << 8) | st.color.A8(),
                  int(st.alignment), st.wrap, st.richText, st.lineSpacing, st.boxWidth, st.pixelsPerUnit);
    return st.font + buf + utf8;
}

Vec2 TextRenderer::Measure(const std::string& utf8, const TextStyle& style) {
    // Layouts ask every frame (best fit); the answer only changes with the text or style.
    std::string key = Key(utf8, style);
    if (auto it = measured_.find(key); it != measured_.end()) return it->second;
    TextImage img = Build(utf8, style, false);
    if (measured_.size() > 4 * maxEntries) measured_.clear();
    return measured_[key] = {float(img.width), float(img.height)};
}

TextImage TextRenderer::Render(const std::string& utf8, const TextStyle& st) {
    if (utf8.empty()) return {};
    std::string key = Key(utf8, st);
    ++clock_;
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUse = clock_;
        return it->second.image;
    }
    TextImage img = Build(utf8, st, true);
    if (cache_.size() >= maxEntries) {
        // Drop the least recently used quarter.
        std::vector<std::pair<uint64_t, std::string>> order;
        for (auto& [k, e] : cache_)
            order.push_back({e.lastUse, k});
        std::sort(order.begin(), order.end());
        for (size_t i = 0; i < order.size() / 4; ++i) {
            renderer_.DestroyTexture(cache_[order[i].second].image.texture);
            cache_.erase(order[i].second);
        }
    }
    cache_[key] = {img, clock_};
    return img;
}

TextImage TextRenderer::Build(const std::string& utf8, const TextStyle& st, bool draw) {
    const FontAsset& asset = fonts_.Asset(st.font);
    if (asset.chain.empty() || utf8.empty()) return {};
    std::vector<Glyph> glyphs = Parse(DecodeUtf8(utf8), st);
    int lineHeight = 0;
    for (auto& g : glyphs) {
        if (g.ch == U'\n') continue;
        g.face = fonts_.FaceFor(asset, g.ch, g.size);
        TTF_Font* f = fonts_.Open(asset.chain[g.face], g.size);
        int minx, maxx, miny, maxy, adv = 0;
        if (f && TTF_GlyphMetrics32(f, g.ch, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = adv;
    }
    TTF_Font* primary = fonts_.Open(asset.chain[0], st.pixelSize);
    lineHeight = primary ? TTF_FontHeight(primary) : st.pixelSize;
    // Every run sits on one baseline, low enough for the tallest run's ascent.
    int ascent = primary ? TTF_FontAscent(primary) : st.pixelSize;
    for (auto& g : glyphs) {
        TTF_Font* f = fonts_.Open(asset.chain[g.face], g.size);
        if (f && g.size > st.pixelSize) {
            ascent = std::max(ascent, TTF_FontAscent(f));
            lineHeight = std::max(lineHeight, ascent - TTF_FontAscent(f) + TTF_FontHeight(f));
        }
    }
    int step = static_cast<int>(lineHeight * st.lineSpacing);

    std::vector<std::pair<size_t, size_t>> lines =
        BreakLines(glyphs, st.wrap && st.boxWidth > 0 ? st.boxWidth : 0);

    std::vector<int> lineWidths;
    int maxWidth = 0;
    for (auto [a, b] : lines) {
        int w = 0;
        for (size_t i = a; i < b; ++i)
            w += glyphs[i].advance;
        while (b > a && glyphs[b - 1].ch == U' ')
            w -= glyphs[--b].advance;
        lineWidths.push_back(w);
        maxWidth = std::max(maxWidth, w);
    }
    int texW = std::max(1, (st.wrap && st.boxWidth > 0) ? std::max(st.boxWidth, maxWidth) : maxWidth) + 2;
    int texH = std::max(1, step * int(lines.size() - 1) + lineHeight);
    if (!draw) return {nullptr, maxWidth, texH};

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, texW, texH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return {};
    SDL_FillRect(canvas, nullptr, 0);
    int col = int(st.alignment) % 3;
    for (size_t li = 0; li < lines.size(); ++li) {
        auto [a, b] = lines[li];
        int x = col == 0 ? 1 : col == 1 ? (texW - lineWidths[li]) / 2 : texW - 1 - lineWidths[li];
        int baselineTop = int(li) * step;
        // Render runs of one face, colour and size together so the font can shape them.
        size_t i = a;
        while (i < b) {
            size_t j = i;
            std::u32string run;
            while (j < b && glyphs[j].face == glyphs[i].face && glyphs[j].color == glyphs[i].color &&
                   glyphs[j].size == glyphs[i].size)
                run += glyphs[j++].ch;
            TTF_Font* f = fonts_.Open(asset.chain[glyphs[i].face], glyphs[i].size);
            std::string s = EncodeUtf8(run);
            if (f && !s.empty()) {
                const Color& c = glyphs[i].color;
                SDL_Color sc{c.R8(), c.G8(), c.B8(), 255};
                SDL_Surface* piece = TTF_RenderUTF8_Blended(f, s.c_str(), sc);
                if (piece) {
                    // Align each run on the line's baseline.
                    int dy = ascent - TTF_FontAscent(f);
                    SDL_SetSurfaceAlphaMod(piece, c.A8());
                    SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_BLEND);
                    SDL_Rect dst{x, baselineTop + dy, piece->w, piece->h};
                    SDL_BlitSurface(piece, nullptr, canvas, &dst);
                    x += piece->w;
                    SDL_FreeSurface(piece);
                }
            }
            i = j;
        }
    }
    Texture* tex = renderer_.CreateTexture(texW, texH, static_cast<const uint32_t*>(canvas->pixels));
    SDL_FreeSurface(canvas);
    return {tex, texW, texH};
}
