#pragma once
// The look every popup shares: a white rounded panel, a title
// band in the stage's colour, pills and small decorations. Inline helpers for template builders.
#include <functional>
#include <string>

#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/UiBuild.h"
#include "gameui/BasePopup.h"
#include "gameui/PopupType.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace PopupLook {

inline const Color kInk = UiBuild::Hex("4a3f35");     // body text
inline const Color kSoftInk = UiBuild::Hex("7f7469"); // secondary text, 4.5 : 1 on the panel
inline const Color kCream = UiBuild::Hex("f7f1e8");   // wells on the white panel
inline constexpr float kPanelRadius = 40;
inline constexpr float kBandHeight = 112;
inline constexpr float kTitleSize = 56;
// A band title keeps this far from either end of the band: the close cross stands in the right one.
inline constexpr float kTitleSide = 120;
// Titles of one screen share a size down to kTitleShared; a longer one shrinks alone to kTitleMin,
// then wraps, down to kTitleWrapMin.
inline constexpr float kTitleShared = 44, kTitleMin = 30, kTitleWrapMin = 24;
inline constexpr float kButtonSize = 40;
inline constexpr float kBodySize = 30;

// The background and first button colours of the stage the run of `rt` is at.
inline Color ThemeBg(Runtime& rt) { return GameColor::GetCurrTheme(rt).bg; }
inline Color ThemeButton(Runtime& rt) { return (*GameColor::GetCurrTheme(rt).buttons)[0]; }

// Anchors a child to its parent's top (or bottom) centre, `y` from that edge.
inline void AtTop(Object* o, float y) {
    o->rect().anchorMin = o->rect().anchorMax = {0.5f, 1};
    o->rect().anchoredPosition.y = y;
}
inline void AtBottom(Object* o, float y) {
    o->rect().anchorMin = o->rect().anchorMax = {0.5f, 0};
    o->rect().anchoredPosition.y = y;
}

// An image that takes no touches.
inline Image* Decor(Object* parent, const std::string& name, const std::string& sprite, Color color,
                    Vec2 size, Vec2 pos = {}) {
    Image* img = UiBuild::ImageAt(parent, name, sprite, color, size, pos);
    img->raycastTarget = false;
    img->preserveAspect = !sprite.empty();
    return img;
}

// A flat circle (a fully rounded rectangle, so a shadow on it is round too).
inline Image* Circle(Object* parent, const std::string& name, Color color, float diameter, Vec2 pos = {}) {
    Image* img = Decor(parent, name, "", color, {diameter, diameter}, pos);
    img->rounded = diameter / 2;
    return img;
}

inline Text* Body(Object* parent, const std::string& name, Vec2 size, Vec2 pos, float fontSize = kBodySize,
                  Color color = kInk) {
    Text* t = UiBuild::TextAt(parent, name, "", fontSize, color, size, pos);
    t->lineSpacing = 1.15f;
    return t;
}

inline void SoftShadow(Object* o, float alpha, Vec2 distance = {0, -4}) {
    auto* s = o->AddComponent<Shadow>();
    s->effectColor = {0, 0, 0, alpha};
    s->effectDistance = distance;
}
// A soft shadow `distance` below the object, blurred over `softness`.
inline Shadow* SoftShadow(Object* o, float alpha, float distance, float softness) {
    auto* s = o->AddComponent<Shadow>();
    s->effectColor = {0, 0, 0, alpha};
    s->effectDistance = {0, -distance};
    s->softness = softness;
    return s;
}

// A white rounded panel with a soft shadow: the root of a popup, hidden until shown.
template <class P> P* Panel(Object* parent, const std::string& name, Vec2 size) {
    Image* panel = UiBuild::ImageAt(parent, name, "", Color::White(), size);
    panel->rounded = kPanelRadius;
    auto* shadow = panel->object()->AddComponent<Shadow>();
    shadow->effectColor = {0, 0, 0, 0.22f};
    shadow->effectDistance = {0, -10};
    shadow->softness = 18;
    panel->object()->AddComponent<CanvasGroup>();
    return panel->object()->AddComponent<P>();
}

// The title band across a panel's top, in the stage's background colour, with a white title.
inline Image* TitleBand(BasePopup* popup, const std::string& titleKey) {
    Object* panel = popup->object();
    Image* band =
        UiBuild::ImageAt(panel, "TitleBand", "", ThemeBg(panel->runtime()), {0, kBandHeight + kPanelRadius});
    band->rounded = kPanelRadius;
    band->raycastTarget = false;
    band->object()->rect().anchorMin = {0, 1};
    band->object()->rect().anchorMax = {1, 1};
    band->object()->rect().pivot = {0.5f, 1};
    // A white strip squares off the band's lower corners.
    Image* edge = UiBuild::ImageAt(panel, "BandEdge", "", Color::White(), {0, kPanelRadius});
    edge->raycastTarget = false;
    edge->object()->rect().anchorMin = {0, 1};
    edge->object()->rect().anchorMax = {1, 1};
    edge->object()->rect().pivot = {0.5f, 1};
    edge->object()->rect().anchoredPosition = {0, -kBandHeight};
    Text* title =
        UiBuild::TextAt(band->object(), "Title", "", kTitleSize, Color::White(), {0, kBandHeight - 12});
    title->object()->rect().anchorMin = {0, 1};
    title->object()->rect().anchorMax = {1, 1};
    title->object()->rect().pivot = {0.5f, 1};
    title->object()->rect().sizeDelta = {-2 * kTitleSide, kBandHeight - 12}; // clear of the close cross
    title->wrap = false;
    title->object()->rect().anchoredPosition = {0, -6};
    popup->titleText = title;
    popup->titleTextKey = titleKey;
    return band;
}

// A pill button; its label is the child "Title".
inline Button* Pill(Object* parent, const std::string& name, Color fill, Vec2 size, Vec2 pos,
                    std::function<void()> onClick, float fontSize = kButtonSize) {
    return UiBuild::RoundButton(parent, name, "", fill, Color::White(), size, pos, std::move(onClick),
                                fontSize);
}
inline Text* LabelOf(Button* b) { return b->object()->Find("Title")->GetComponent<Text>(); }
// A fixed label in the interface language of the screen being built.
inline void Localise(Text* t, const std::string& key) { t->text = GameUtil::GetTextValue(key, t); }

// A round white close cross on the band's right end, running `onClose`.
inline void CloseCross(Object* panel, std::function<void()> onClose) {
    Image* x = Circle(panel, "CloseCross", Color(1, 1, 1, 0.25f), 72);
    x->raycastTarget = true;
    x->object()->rect().anchorMin = x->object()->rect().anchorMax = {1, 1};
    x->object()->rect().anchoredPosition = {-62, -kBandHeight / 2};
    Decor(x->object(), "Icon", "art/icon_close.svg", Color::White(), {40, 40});
    x->object()->AddComponent<Button>()->onClick.AddListener(std::move(onClose));
}

// A closing pill at a panel's bottom edge.
inline Button* ClosePill(Object* panel, std::function<void()> onClose) {
    Button* b = Pill(panel, "CloseButton", ThemeBg(panel->runtime()), {300, 92}, {}, std::move(onClose));
    AtBottom(b->object(), 76);
    Localise(LabelOf(b), "close");
    return b;
}

// A popup's panel, named after its kind.
template <class P> P* Panel(Object* parent, PopupType type, Vec2 size) {
    return Panel<P>(parent, PopupTypeName(type), size);
}

// A round badge in the stage's colour standing on the panel's top edge, with a white icon; the
// title below it takes the stage's colour too.
inline void BadgeTitle(BasePopup* popup, const std::string& icon, const std::string& titleKey) {
    Object* panel = popup->object();
    const Color bg = ThemeBg(panel->runtime());
    Image* badge = Circle(panel, "Badge", bg, 132);
    AtTop(badge->object(), 8);
    auto* ring = badge->object()->AddComponent<Shadow>();
    ring->effectColor = {0, 0, 0, 0.12f};
    ring->effectDistance = {0, -4};
    Decor(badge->object(), "Icon", icon, Color::White(), {76, 76});
    // Tall enough for the dots below an Arabic title's line.
    Text* title = UiBuild::TextAt(panel, "Title", "", kTitleSize, bg, {540, 88});
    title->wrap = false;
    AtTop(title->object(), -104);
    popup->titleText = title;
    popup->titleTextKey = titleKey;
}

inline Image* ImageOf(Button* b) { return b->object()->GetComponent<Image>(); }

// A close cross on the band that closes the popup.
inline void CloseCross(BasePopup* popup) {
    CloseCross(popup->object(), [popup] { popup->OnPressedClose(); });
}

// A closing pill at the panel's bottom edge that closes the popup.
inline Button* ClosePill(BasePopup* popup) {
    return ClosePill(popup->object(), [popup] { popup->OnPressedClose(); });
}

} // namespace PopupLook
