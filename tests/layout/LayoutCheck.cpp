#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/LineBreaker.h"
#include "platform/render/SpriteCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRender.h"

namespace {
// Rounding of glyph metrics and placement: less than this is no fault.
constexpr float kSlack = 1.5f;
// An image at least this opaque hides what is under it (a dimming, a panel): what shows through
// is the screen behind a popup, not a text to read.
constexpr float kHides = 0.3f;

bool Empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

Rect Union(const Rect& a, const Rect& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack && inner.y + inner.h <= outer.y + outer.h + slack;
}

bool Meet(const Rect& a, const Rect& b) {
    const Rect i = a.Intersect(b);
    return i.w > kSlack && i.h > kSlack;
}

// How far `inner` reaches out of `outer`, side by side, for the failure's detail.
std::string Beyond(const Rect& inner, const Rect& outer) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "left %.0f top %.0f right %.0f bottom %.0f px",
                  std::max(0.f, outer.x - inner.x), std::max(0.f, outer.y - inner.y),
                  std::max(0.f, inner.x + inner.w - outer.x - outer.w),
                  std::max(0.f, inner.y + inner.h - outer.y - outer.h));
    return buf;
}

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
Color Over(Color top, float alpha, Color under) {
    return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
            top.b * alpha + under.b * (1 - alpha), 1};
}

std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Two elements' paths as one element of a fault; `sorted` puts them in a fixed order.
std::string Pair(const std::string& a, const std::string& b, bool sorted = true) {
    std::string out = sorted ? std::min(a, b) : a;
    out.append(" & ");
    out.append(sorted ? std::max(a, b) : b);
    return out;
}

// The popup or toast an element is part of (its path up to it); empty for a screen's own.
std::string Overlay(const std::string& path) {
    size_t at = path.find("/PopupRoot/");
    if (at != std::string::npos) return path.substr(0, path.find('/', at + 11));
    at = path.find("Toast");
    if (at != std::string::npos && (at == 0 || path[at - 1] == '/'))
        return path.substr(0, path.find('/', at));
    return {};
}

// Whether `upper` belongs to a popup or toast shown over what `lower` belongs to.
bool OverOthers(const std::string& upper, const std::string& lower) {
    const std::string over = Overlay(upper);
    return !over.empty() && over != Overlay(lower);
}

// One drawn graphic as the check sees it.
struct Drawn {
    Graphic* graphic = nullptr;
    std::string path;
    Rect rect; // output pixels
    Rect view; // what of the screen it may show in (its masks)
    float alpha = 0;
    Color colour; // opaque
    const Image* image = nullptr;
    Rect drawnRect; // where an image's sprite lands (fitted when it keeps its aspect)
    std::optional<TextPlacement> text;
    Rect ink;             // of all its lines
    bool scrolls = false; // a row of a scroll list: it may stand partly out of view
};

// What an image paints at a point: its colour (the sprite's own times the tint) and how opaque.
std::optional<Color> PaintAt(const Drawn& img, Vec2 at, SpriteCache* sprites) {
    if (!img.drawnRect.Contains(at)) return std::nullopt;
    if (img.image->sprite.empty() || !sprites) return img.colour.WithAlpha(std::min(1.f, img.alpha));
    const Rect& r = img.drawnRect;
    // A small raster is enough for the colour under a text.
    const float k = std::min(1.f, 64 / std::max(r.w, r.h));
    const int w = std::max(1, int(r.w * k)), h = std::max(1, int(r.h * k));
    const std::optional<Color> own = sprites->ColourAt(
        img.image->sprite, w, h, {(at.x - r.x) / std::max(1.f, r.w), (at.y - r.y) / std::max(1.f, r.h)});
    if (!own) return img.colour.WithAlpha(std::min(1.f, img.alpha));
    return Color(own->r * img.colour.r, own->g * img.colour.g, own->b * img.colour.b,
                 own->a * std::min(1.f, img.alpha));
}
} // namespace

float LayoutCheck::Contrast(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::string LayoutCheck::BreakLanguage(const std::string& lang, const std::u32string& text) {
    // Puzzle texts (tutorial pages, answers) are in the content language: its script says which.
    bool kana = false, han = false, hangul = false, thai = false;
    for (char32_t c : text) {
        kana = kana || (c >= 0x3040 && c <= 0x30FF);
        han = han || (c >= 0x4E00 && c <= 0x9FFF);
        hangul = hangul || (c >= 0xAC00 && c <= 0xD7A3);
        thai = thai || (c >= 0x0E00 && c <= 0x0E7F);
    }
    if (kana) return "ja";
    if (hangul) return "ko";
    if (thai) return "th";
    if (han) return lang == "zh-TW" ? "zh-Hant" : lang == "ja" ? "ja" : "zh-Hans";
    if (lang == "af") return "ar";
    if (lang == "vi-VN") return "vi";
    if (lang == "zh-CN" || lang == "zh-TW" || lang == "ja" || lang == "ko" || lang == "th") return "en";
    return lang;
}

std::vector<bool> LayoutCheck::BreakOpportunities(const std::u32string& text, const std::string& language) {
    // The game's own breaker, one character to a line as far as it lets: every line it starts is a
    // break it allows (ICU's for the language, Korean only at spaces, Arabic never inside a name
    // written left to right), and the spaces it leaves between two lines are part of that break.
    std::vector<TextGlyph> glyphs;
    for (char32_t c : text)
        glyphs.push_back({c, Color::White(), 1, 0, 2});
    std::vector<TextLine> lines = BreakLines(glyphs, 1, language);
    std::sort(lines.begin(), lines.end());
    std::vector<bool> out(text.size() + 1, false);
    for (size_t k = 1; k < lines.size(); ++k)
        for (size_t at = lines[k - 1].second; at <= lines[k].first; ++at)
            out[at] = true;
    return out;
}

std::vector<std::string> LayoutCheck::BadBreaks(const TextPlacement& p, const std::string& lang) {
    std::vector<std::string> out;
    // In the order laid out (right-to-left text in visual order, as the breaker takes it).
    const std::vector<bool> may = BreakOpportunities(p.chars, BreakLanguage(lang, p.chars));
    std::vector<TextPlacement::Line> lines = p.lines;
    std::sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (size_t k = 1; k < lines.size(); ++k) {
        // The spaces between two lines belong to neither: a break anywhere among them will do.
        const size_t from = lines[k - 1].last, to = lines[k].first;
        bool ok = false;
        for (size_t at = from; at <= to && at <= p.chars.size() && !ok; ++at)
            ok = (at > 0 && p.chars[at - 1] == U'\n') || (at < p.chars.size() && p.chars[at] == U'\n') ||
                 may[at];
        if (ok) continue;
        const auto& a = lines[k - 1];
        const auto& b = lines[k];
        std::string said = Utf8(p.chars.substr(a.first, a.last - a.first));
        said.append(" / ");
        said.append(Utf8(p.chars.substr(b.first, b.last - b.first)));
        out.push_back(said);
    }
    return out;
}

std::vector<LayoutFault> LayoutCheck::Find(Runtime& rt, Vec2 screen, const Where& where) {
    std::vector<LayoutFault> faults;
    auto fault = [&](const std::string& element, const char* kind, const std::string& detail) {
        faults.push_back({where.screen, where.lang, where.size, element, kind, detail});
    };
    const Rect whole{0, 0, screen.x, screen.y};
    // What the renderer draws this frame, as UiRender decides it.
    std::vector<Drawn> drawn;
    for (const UiLayout::Item& item : rt.layout->Build(screen)) {
        if (item.ctx.alpha <= 0.002f || item.rect.w < 0.5f || item.rect.h < 0.5f) continue;
        const Rect view = item.ctx.clipped ? item.ctx.clip.Intersect(whole) : whole;
        if (!UiLayout::MayShowIn(item.rect, view) || Empty(view)) continue;
        Drawn d;
        d.graphic = item.graphic;
        d.path = item.graphic->object()->Path();
        d.rect = item.rect;
        d.view = view;
        const Color c = item.graphic->color * item.graphic->tint;
        d.alpha = c.a * item.ctx.alpha;
        d.colour = c.WithAlpha(1);
        if (auto* text = dynamic_cast<Text*>(item.graphic)) {
            DrawContext ctx = item.ctx;
            d.text = text->Placement(ctx);
            if (!d.text) continue;
            for (const auto& l : d.text->lines)
                d.ink = Union(d.ink, l.ink);
            if (Empty(d.ink)) continue;
            d.scrolls = text->object()->GetComponentInParent<ScrollRect>() != nullptr;
        } else if (auto* image = dynamic_cast<Image*>(item.graphic)) {
            if (d.alpha < 0.05f) continue;
            d.image = image;
            d.drawnRect = image->preserveAspect && !image->sprite.empty() && rt.sprites
                              ? FitInside(d.rect, rt.sprites->NaturalSize(image->sprite))
                              : d.rect;
            d.rect = d.rect.Intersect(view);
            if (Empty(d.rect)) continue;
        } else {
            continue;
        }
        drawn.push_back(std::move(d));
    }
    // Whether an image drawn after `lower` and before `upper` hides `region` (a dimming, a panel).
    auto hiddenBetween = [&](size_t lower, size_t upper, const Rect& region) {
        for (size_t j = lower + 1; j < upper; ++j)
            if (drawn[j].image && drawn[j].alpha >= kHides && Inside(region, drawn[j].rect, 0)) return true;
        return false;
    };
    // The colour the images drawn before `upto` leave at a point.
    auto ColourUnder = [&](size_t upto, Vec2 at) {
        Color c = UiRender::background;
        for (size_t j = 0; j < upto; ++j)
            if (drawn[j].image)
                if (const std::optional<Color> paint = PaintAt(drawn[j], at, rt.sprites))
                    c = Over(paint->WithAlpha(1), paint->a, c);
        return c;
    };
    // A text is looked at when a player sees it whole: not partly masked (a list row scrolled to
    // its edge), not under a dimming or a panel drawn later, not partly under a popup or toast
    // shown over its screen.
    std::vector<size_t> seen;
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& t = drawn[i];
        if (!t.text) continue;
        if (!Inside(t.ink, t.view, kSlack) && (t.view != whole || t.scrolls)) continue;
        // The box as far as it is on the screen (an image's rectangle here is cut to its view too).
        const Rect box = t.text->box.Intersect(t.view);
        bool hidden = false;
        for (size_t j = i + 1; j < drawn.size() && !hidden; ++j)
            hidden = drawn[j].image && drawn[j].alpha >= kHides &&
                     (Inside(box, drawn[j].rect, 0) ||
                      (Meet(t.ink, drawn[j].rect) && OverOthers(drawn[j].path, t.path)));
        if (!hidden) seen.push_back(i);
    }
    for (size_t n = 0; n < seen.size(); ++n) {
        const Drawn& t = drawn[seen[n]];
        const TextPlacement& p = *t.text;
        if (!Inside(t.ink, p.box, kSlack)) fault(t.path, "overflow", Beyond(t.ink, p.box));
        // A run's faintest edge pixels blend away when it is drawn with its colour's alpha: a pixel
        // row or column beyond the rendering is no cut a player sees.
        if (!Inside(t.ink, p.image, kSlack)) fault(t.path, "cut", Beyond(t.ink, p.image));
        if (!Inside(t.ink, whole, 0.5f)) fault(t.path, "offscreen", Beyond(t.ink, whole));

        for (const std::string& bad : BadBreaks(p, where.lang))
            fault(t.path, "break", bad);

        // Contrast against what is drawn under the middle of its ink.
        const size_t self = seen[n];
        const Vec2 mid = t.ink.Center();
        const Color behind = ColourUnder(self, mid);
        float worst = 21;
        for (size_t k = 0; k < p.chars.size(); ++k) {
            const char32_t c = p.chars[k];
            if (c == U' ' || c == U'\n') continue;
            const Color glyph = p.colours[k].WithAlpha(1);
            const Color shown = Over(glyph, std::clamp(p.alpha * p.colours[k].a, 0.f, 1.f), behind);
            worst = std::min(worst, Contrast(shown, behind));
        }
        const float need = p.unitSize < 24 ? 4.5f : 3.f;
        if (worst < need) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.2f : 1 at %.0f units, %.1f needed", worst, p.unitSize, need);
            fault(t.path, "contrast", buf);
        }

        // Texts into texts: a panel drawn between them hides the lower one there.
        for (size_t m = n + 1; m < seen.size(); ++m) {
            const Drawn& u = drawn[seen[m]];
            bool met = false;
            for (const auto& la : p.lines)
                for (const auto& lb : u.text->lines)
                    if (Meet(la.ink, lb.ink))
                        met = met || !hiddenBetween(seen[n], seen[m], la.ink.Intersect(lb.ink));
            if (met) fault(Pair(t.path, u.path), "overlap", "");
        }
        // Texts into images: an icon under part of the text, or anything drawn over part of it; an
        // icon or button beside a line nearer than a fifth of the text's size.
        // What lies under the middle of the text is its background.
        for (size_t j = 0; j < drawn.size(); ++j) {
            const Drawn& img = drawn[j];
            if (!img.image || j == self) continue;
            if (j < self && img.rect.Contains(mid)) continue;
            if (j > self && Inside(p.box.Intersect(t.view), img.rect, 0)) continue;
            bool met = false, close = false;
            for (const auto& l : p.lines) {
                // Beside it on the line, nearer than a fifth of the text's size (or into it by less than
                // an overlap counts): crowded.
                const float gap =
                    std::max(img.rect.x - (l.ink.x + l.ink.w), l.ink.x - (img.rect.x + img.rect.w));
                const Rect rows = l.ink.Intersect({l.ink.x - 1e4f, img.rect.y, 2e4f, img.rect.h});
                if (gap > -2 * kSlack && gap < 0.2f * p.pixelSize && rows.h > 0.5f * l.ink.h &&
                    (j > self || !hiddenBetween(j, self, img.rect))) {
                    const Vec2 edge{gap == img.rect.x - (l.ink.x + l.ink.w) ? img.rect.x + 1
                                                                            : img.rect.x + img.rect.w - 1,
                                    rows.Center().y};
                    close = close || Contrast(ColourUnder(j + 1, edge), ColourUnder(j, edge)) > 1.1f;
                }
                const Rect both = l.ink.Intersect(img.rect);
                if (!Meet(l.ink, img.rect) || (j < self && hiddenBetween(j, self, both))) continue;
                // A piece of panel in the panel's own colour (a band's squared corner) shows nothing.
                met =
                    met || Contrast(ColourUnder(j + 1, both.Center()), ColourUnder(j, both.Center())) > 1.1f;
            }
            if (close && !met) fault(Pair(t.path, img.path, false), "touch", "");
            if (met) {
                const Rect i = img.rect.Intersect(t.ink);
                const std::string both = Pair(t.path, img.path, false);
                char buf[48];
                std::snprintf(buf, sizeof buf, "%.0f x %.0f px", i.w, i.h);
                fault(both, "icon", buf);
            }
        }
    }
    // One fault of a kind per element: rows of a list share their paths.
    std::sort(faults.begin(), faults.end(), [](auto& a, auto& b) { return a.Key() < b.Key(); });
    faults.erase(
        std::unique(faults.begin(), faults.end(), [](auto& a, auto& b) { return a.Key() == b.Key(); }),
        faults.end());
    return faults;
}
