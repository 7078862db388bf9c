#include "platform/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <unicode/ubrk.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/WorkerPool.h"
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
                    sizes.push_back(
                        std::max(1, int(std::lround(std::min(400, std::stoi(EncodeUtf8(tag.substr(5)))) *
                                                    st.pixelsPerUnit))));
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
// A text laid out: its premultiplied pixels (none when only measured) and size.
struct TextPixels {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
};

// The text laid out, and drawn when `draw` (premultiplied pixels), with `fonts`.
TextPixels LayOut(FontLibrary& fonts_, const std::string& utf8, const TextStyle& st, bool draw) {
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
    if (!draw) return {{}, maxWidth, texH};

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
    TextPixels out{std::vector<uint32_t>(size_t(texW) * texH), texW, texH};
    for (int y = 0; y < texH; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(canvas->pixels) +
                                                      size_t(y) * canvas->pitch);
        for (int x = 0; x < texW; ++x)
            out.argb[size_t(y) * texW + x] = Premultiply(row[x]);
    }
    SDL_FreeSurface(canvas);
    return out;
}
} // namespace

// Texts rendered ahead: a few threads, each taking a font library of its own for a job. Opening
// a library takes tens of milliseconds, so each thread opens one as the renderer starts, and
// texts are only sent ahead once one is ready.
struct TextRenderer::Workers {
    struct Job {
        std::string key, utf8;
        TextStyle style;
        TextPixels pixels;
    };
    explicit Workers(unsigned threads) : pool(threads) {
        for (unsigned i = 0; i < threads; ++i)
            pool.Submit([this] {
                auto fonts = std::make_unique<FontLibrary>();
                std::lock_guard lock(mutex);
                idle.push_back(std::move(fonts));
                ++ready;
                changed.notify_all();
            });
    }
    ~Workers() { pool.Shutdown(); }
    void Start(std::unique_ptr<Job> job) {
        pool.Submit([this, job = std::shared_ptr<Job>(std::move(job))] {
            std::unique_ptr<FontLibrary> fonts;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return !idle.empty(); });
                fonts = std::move(idle.back());
                idle.pop_back();
            }
            job->pixels = LayOut(*fonts, job->utf8, job->style, true);
            std::lock_guard lock(mutex);
            idle.push_back(std::move(fonts));
            done.push_back(std::make_unique<Job>(std::move(*job)));
            changed.notify_all();
        });
    }
    bool Ready() {
        std::lock_guard lock(mutex);
        return ready > 0;
    }
    std::mutex mutex;
    std::condition_variable changed; // a library came free, or a job is done
    std::vector<std::unique_ptr<FontLibrary>> idle;
    std::vector<std::unique_ptr<Job>> done;
    unsigned ready = 0;
    WorkerPool pool; // last: stopped first
};

unsigned TextRenderer::DefaultThreads() {
    unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores / 4, 1u, 3u);
}

TextRenderer::TextRenderer(Renderer& renderer, FontLibrary& fonts, unsigned threads)
    : renderer_(renderer), fonts_(fonts), workers_(threads ? std::make_unique<Workers>(threads) : nullptr) {}

TextRenderer::~TextRenderer() {
    workers_.reset();
    Clear();
}

void TextRenderer::Clear() {
    for (auto& [k, e] : cache_)
        renderer_.DestroyTexture(e.image.texture);
    cache_.clear();
    families_.clear();
    asks_.clear();
    // Texts still being rendered ahead land afterwards, as new ones.
}

std::string TextRenderer::Key(const std::string& utf8, const TextStyle& st) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "|%d|%08x|%d|%d|%d|%.2f|%d|%.4f|", st.pixelSize,
                  (st.color.R8() << 24) | (st.color.G8() << 16) | (st.color.B8() << 8) | st.color.A8(),
                  int(st.alignment), st.wrap, st.richText, st.lineSpacing, st.boxWidth, st.pixelsPerUnit);
    return st.font + buf + utf8;
}

std::string TextRenderer::Family(const std::string& utf8, const TextStyle& st) {
    TextStyle unsized = st;
    unsized.pixelSize = 0;
    unsized.boxWidth = unsized.boxWidth > 0 ? 1 : 0;
    unsized.pixelsPerUnit = 0;
    return Key(utf8, unsized);
}

TextRenderer::Plan TextRenderer::PlanFor(const std::string& utf8, const TextStyle& st,
                                         const std::string& key) {
    if (asks_.size() > 4 * maxEntries) asks_.clear();
    Ask& a = asks_[key];
    a.streak = a.frame + 1 == frame_ ? a.streak + 1 : (a.frame == frame_ ? a.streak : 1);
    a.frame = frame_;
    Plan plan;
    plan.wanted = a.streak >= 3;
    // Renderings laid out the same way (the wrap width and the <size> unit in the same proportion
    // to the pixel size); the larger ones first, which shrink more cleanly than the smaller grow.
    const auto same = [](float a, float b) { return std::abs(a - b) <= 0.02f * std::max(a, b); };
    auto better = [&](const Made* best, const Made& m) {
        const bool larger = m.pixelSize >= st.pixelSize;
        const bool bestLarger = best && best->pixelSize >= st.pixelSize;
        return !best || (larger && (!bestLarger || m.pixelSize < best->pixelSize)) ||
               (!larger && !bestLarger && m.pixelSize > best->pixelSize);
    };
    const Made* close = nullptr;
    const Made* far = nullptr;
    if (auto f = families_.find(Family(utf8, st)); f != families_.end()) {
        for (const Made& m : f->second) {
            const float r = float(m.pixelSize) / float(st.pixelSize);
            if (!same(m.boxWidth / r, float(st.boxWidth)) || !same(m.pixelsPerUnit / r, st.pixelsPerUnit))
                continue;
            if (better(far, m)) far = &m;
            if (r >= 0.5f && r <= 2 && better(close, m)) close = &m;
        }
    }
    auto standIn = [&](const Made* m) -> std::optional<StandIn> {
        if (!m) return std::nullopt;
        TextStyle near = st;
        near.pixelSize = m->pixelSize;
        near.boxWidth = m->boxWidth;
        near.pixelsPerUnit = m->pixelsPerUnit;
        return StandIn{Key(utf8, near), float(st.pixelSize) / float(m->pixelSize)};
    };
    plan.close = standIn(close);
    plan.far = standIn(far);
    return plan;
}

TextDraw TextRenderer::Draw(const std::string& utf8, const TextStyle& st) {
    if (utf8.empty()) return {};
    const std::string key = Key(utf8, st);
    auto cached = [&](const std::string& k, float stretch) -> std::optional<TextDraw> {
        auto it = cache_.find(k);
        if (it == cache_.end()) return std::nullopt;
        it->second.lastUse = ++clock_;
        return TextDraw{it->second.image, stretch};
    };
    if (auto exact = cached(key, 1)) return *exact;
    const Plan plan = PlanFor(utf8, st, key);
    // Being rendered ahead: whatever stands in meanwhile, however coarse, rather than waiting.
    if (pending_.count(key)) {
        if (plan.close)
            if (auto d = cached(plan.close->key, plan.close->stretch)) return *d;
        if (plan.far)
            if (auto d = cached(plan.far->key, plan.far->stretch)) return *d;
    } else if (!plan.wanted && plan.close) {
        if (auto d = cached(plan.close->key, plan.close->stretch)) return *d;
    }
    return {Render(utf8, st), 1};
}

void TextRenderer::Prefetch(const std::string& utf8, const TextStyle& st) {
    if (utf8.empty() || !workers_) return;
    std::string key = Key(utf8, st);
    if (cache_.count(key) || pending_.count(key)) return;
    // What drawing would render: the exact text once it is wanted, or when nothing near stands in.
    const Plan plan = PlanFor(utf8, st, key);
    if (!plan.wanted && plan.close) return;
    if (!workers_->Ready()) return;
    pending_.insert(key);
    auto job = std::make_unique<Workers::Job>();
    job->key = std::move(key);
    job->utf8 = utf8;
    job->style = st;
    workers_->Start(std::move(job));
}

void TextRenderer::NextFrame() {
    ++frame_;
    Collect();
}

void TextRenderer::Collect(const std::string* waitFor) {
    if (!workers_) return;
    do {
        std::vector<std::unique_ptr<Workers::Job>> done;
        {
            std::unique_lock lock(workers_->mutex);
            if (waitFor && pending_.count(*waitFor))
                workers_->changed.wait(lock, [&] { return !workers_->done.empty(); });
            done.swap(workers_->done);
        }
        for (auto& job : done) {
            pending_.erase(job->key);
            if (cache_.count(job->key)) continue;
            Store(job->key, job->utf8, job->style, std::move(job->pixels.argb), job->pixels.width,
                  job->pixels.height);
            ++renderedAhead_;
        }
    } while (waitFor && pending_.count(*waitFor));
}

Vec2 TextRenderer::Measure(const std::string& utf8, const TextStyle& style) {
    // Layouts ask every frame (best fit); the answer only changes with the text or style.
    std::string key = Key(utf8, style);
    if (auto it = measured_.find(key); it != measured_.end()) return it->second;
    TextPixels px = LayOut(fonts_, utf8, style, false);
    if (measured_.size() > 4 * maxEntries) measured_.clear();
    return measured_[key] = {float(px.width), float(px.height)};
}

TextImage TextRenderer::Render(const std::string& utf8, const TextStyle& st) {
    if (utf8.empty()) return {};
    const std::string key = Key(utf8, st);
    if (pending_.count(key)) Collect(&key);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUse = ++clock_;
        return it->second.image;
    }
    TextPixels px = LayOut(fonts_, utf8, st, true);
    return Store(key, utf8, st, std::move(px.argb), px.width, px.height);
}

TextImage TextRenderer::Store(const std::string& key, const std::string& utf8, const TextStyle& st,
                              std::vector<uint32_t>&& pixels, int w, int h) {
    if (pixels.empty()) return {};
    if (cache_.size() >= maxEntries) {
        // Drop the least recently used quarter.
        std::vector<std::pair<uint64_t, std::string>> order;
        for (auto& [k, e] : cache_)
            order.push_back({e.lastUse, k});
        std::sort(order.begin(), order.end());
        for (size_t i = 0; i < order.size() / 4; ++i) {
            Entry& e = cache_[order[i].second];
            // The family forgets the rendering as well.
            if (auto f = families_.find(e.family); f != families_.end()) {
                std::erase_if(f->second, [&](const Made& m) {
                    return m.pixelSize == e.made.pixelSize && m.boxWidth == e.made.boxWidth &&
                           m.pixelsPerUnit == e.made.pixelsPerUnit;
                });
                if (f->second.empty()) families_.erase(f);
            }
            renderer_.DestroyTexture(e.image.texture);
            cache_.erase(order[i].second);
        }
    }
    TextImage img{renderer_.AdoptPremultiplied(w, h, std::move(pixels)), w, h};
    const Made made{st.pixelSize, st.boxWidth, st.pixelsPerUnit};
    std::string family = Family(utf8, st);
    families_[family].push_back(made);
    cache_[key] = {img, ++clock_, std::move(family), made};
    return img;
}
