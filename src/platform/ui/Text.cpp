/*
 * Draws a string by asking ctx.text for an image of it and placing that image in the object's
 * screen rectangle. StyleNow gates the work and builds the style from which Draw, Prefetch and
 * Placement all start, so the three agree on size and language. ImageOrigin then aligns the lines'
 * box, and Draw and Placement add the margin rows around it.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

const char* Text::InterfaceLanguage(SystemLanguage lang) {
    switch (lang) {
    case SystemLanguage::Korean:
        return "ko";
    case SystemLanguage::Japanese:
        return "ja";
    case SystemLanguage::ChineseSimplified:
        return "zh-Hans";
    case SystemLanguage::ChineseTraditional:
        return "zh-Hant";
    case SystemLanguage::Arabic:
        return "ar";
    case SystemLanguage::French:
        return "fr";
    case SystemLanguage::German:
        return "de";
    case SystemLanguage::Indonesian:
        return "id";
    case SystemLanguage::Portuguese:
        return "pt";
    case SystemLanguage::Russian:
        return "ru";
    case SystemLanguage::Spanish:
        return "es";
    case SystemLanguage::Thai:
        return "th";
    case SystemLanguage::Turkish:
        return "tr";
    case SystemLanguage::Vietnamese:
        return "vi";
    default:
        return "en";
    }
}

std::optional<std::pair<TextStyle, Rect>> Text::StyleNow(DrawContext& ctx) const {
    // Empty or invisible text stops here, before anything is measured or an image asked for.
    if (text.empty() || color.a * tint.a * ctx.alpha <= 0.002f) return std::nullopt;
    return std::make_pair(DrawnStyle(ctx), ScreenRect(ctx));
}

TextStyle Text::DrawnStyle(DrawContext& ctx) const {
    const Rect r = ScreenRect(ctx);
    float scale = rect().WorldMatrix().ScaleY();
    TextStyle st;
    st.font = font;
    // Alpha stays out of the style and is applied when the image is drawn, so a fade leaves the
    // style unchanged.
    st.color = (color * tint).WithAlpha(1);
    st.alignment = alignment;
    st.wrap = wrap;
    st.richText = richText;
    st.lineSpacing = lineSpacing;
    st.boxWidth = wrap ? int(r.w) : 0;
    st.pixelSize = std::max(1, int(std::lround(fontSize * scale)));
    st.pixelsPerUnit = scale;
    st.language = language.empty() ? InterfaceLanguage(runtime().device.systemLanguage) : language;
    if (bestFit) {
        int minPx = std::max(1, int(std::lround(minSize * scale)));
        // Steps down about 8 percent at a time, rounding down (60, 55, 50, 46), until the text
        // fits within one pixel of tolerance or minPx is reached. At minPx nothing is measured, so
        // the text may still overflow.
        while (st.pixelSize > minPx) {
            Vec2 need = ctx.text->Measure(text, st);
            if (need.x <= r.w + 1 && need.y <= r.h + 1) break;
            st.pixelSize = std::max(minPx, int(st.pixelSize * 0.92f));
            // Kept in step with the shrunk size: 46 pixels for font size 40 make 1.15 pixels per
            // unit.
            st.pixelsPerUnit = fontSize > 0 ? float(st.pixelSize) / fontSize : scale;
        }
    }
    return st;
}

Vec2 Text::ImageOrigin(const TextStyle& st, const Rect& r, float w, float h) const {
    // Alignment values run row by row over a 3 by 3 grid: 5 is row 1, column 2, so centred
    // vertically and at the right edge.
    int row = int(alignment) / 3, col = int(alignment) % 3;
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - w) / 2 : r.x + r.w - w;
    if (st.wrap && st.boxWidth > 0) x = r.x + (r.w - w) / 2; // the image already spans the box
    float y = row == 0 ? r.y : row == 1 ? r.y + (r.h - h) / 2 : r.y + r.h - h;
    return {x, y};
}

std::optional<TextPlacement> Text::Placement(DrawContext& ctx) const {
    auto s = StyleNow(ctx);
    if (!s) return std::nullopt;
    const auto& [st, r] = *s;
    TextInk ink = ctx.text->Inspect(text, st);
    if (ink.lines.empty()) return std::nullopt;
    // Placed as Draw places it: the lines' box by the alignment, the margin rows around it.
    const Vec2 at = ImageOrigin(st, r, float(ink.width), float(ink.boxHeight));
    // The margin is taken off after rounding: a box at y 100.4 with 3 margin rows puts the image
    // at 97.
    const Vec2 o{std::round(at.x), std::round(at.y) - float(ink.marginTop)};
    TextPlacement p;
    p.box = r;
    p.image = {o.x, o.y, float(ink.width), float(ink.height)};
    const float scale = rect().WorldMatrix().ScaleY();
    // The font size in canvas units after any shrinking: 46 pixels at scale 1.5 are about 30.7.
    p.unitSize = scale > 0 ? float(st.pixelSize) / scale : float(st.pixelSize);
    p.pixelSize = float(st.pixelSize);
    p.alpha = color.a * tint.a * ctx.alpha;
    p.chars = std::move(ink.chars);
    p.colours = std::move(ink.colours);
    for (const TextInk::Line& l : ink.lines) {
        Rect i = l.ink;
        // A line without ink keeps its empty rectangle unmoved.
        if (i.w > 0 || i.h > 0) i.x += o.x, i.y += o.y;
        p.lines.push_back({l.first, l.last, i});
    }
    return p;
}

void Text::Prefetch(DrawContext& ctx) {
    if (auto s = StyleNow(ctx)) ctx.text->Prefetch(text, s->first);
}

void Text::Draw(DrawContext& ctx) {
    auto s = StyleNow(ctx);
    if (!s) return;
    const auto& [st, r] = *s;
    TextDraw d = ctx.text->Draw(text, st);
    if (!d.image.texture) return;
    // The lines' box is placed; ink reaching beyond it (dots below the last line, marks stacked
    // above the first) is drawn around it rather than cut off.
    const float w = d.image.width * d.stretch, h = d.image.boxHeight() * d.stretch;
    const auto [x, y] = ImageOrigin(st, r, w, h);
    const float above = d.image.marginTop * d.stretch, tall = d.image.height * d.stretch;
    // A stand-in stretched while the size changes is not snapped to whole pixels: it would shiver.
    Rect dst =
        d.stretch == 1 ? Rect{std::round(x), std::round(y) - above, w, tall} : Rect{x, y - above, w, tall};
    // The style already carried the colour, so only alpha is applied; multiplying by the colour
    // here would tint the text twice.
    ctx.renderer->DrawTexture(*d.image.texture, dst, Color(1, 1, 1, color.a * tint.a * ctx.alpha));
}
