#pragma once
#include <optional>
#include <string>
#include <utility>

#include "platform/device/Device.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextPlacement.h"

// A text element: font asset, size in canvas units, colour, alignment in its rectangle, wrapping,
// rich-text tags (<color=#RRGGBBAA> or <color=white>, <size=N>). `bestFit` shrinks the size (down to
// `minSize`) until the text fits its rectangle.
class Text : public Graphic {
public:
    Text() {
        raycastTarget = false;
        color = Color::Black();
    }
    std::string text;
    std::string font = "englishFont";
    float fontSize = 30;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    float minSize = 24;
    // BCP 47 tag of the language whose rules break the text's lines; empty: the interface's.
    std::string language;
    void Draw(DrawContext& ctx) override;
    void Prefetch(DrawContext& ctx) override;
    // Where its lines land as drawn now; nullopt when nothing is drawn.
    std::optional<TextPlacement> Placement(DrawContext& ctx) const;

    // The language of the interface texts on a phone set to `lang` (English where the game has no
    // texts of that language, and for the unspecified Chinese).
    static const char* InterfaceLanguage(SystemLanguage lang);
    // The style the text draws with in `ctx` (best fit applied, in the language it is laid out by),
    // whether or not it shows this frame.
    TextStyle DrawnStyle(DrawContext& ctx) const;

private:
    // The style the text draws with this frame (best fit applied) and its rectangle; nullopt when
    // nothing is drawn.
    std::optional<std::pair<TextStyle, Rect>> StyleNow(DrawContext& ctx) const;
    // Where a lines' box of w × h pixels goes in the rectangle `r` (before snapping to pixels).
    Vec2 ImageOrigin(const TextStyle& st, const Rect& r, float w, float h) const;
};
