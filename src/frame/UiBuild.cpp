/*
 * Creates the objects that screen templates are put together from. Each builder makes a child
 * object, sets its rect, adds the drawing component and returns a raw pointer, so the caller can
 * tune the result further. The two button builders rest on ImageAt: the background image is the
 * parent of the label or icon and also carries the shadow and the click component.
 * FitCanvasToScreen works on a tree that already exists.
 */
#include "frame/UiBuild.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frame/ButtonWithText.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace UiBuild {

// Climbs to the topmost object, so any object of the screen will do; a null `o` or a root without
// a Canvas changes nothing.
void FitCanvasToScreen(Object* o) {
    if (!o) return;
    while (o->parent())
        o = o->parent();
    if (auto* canvas = o->GetComponent<::Canvas>()) {
        const Device& d = o->runtime().device;
        canvas->FitToScreen({float(d.screenWidth), float(d.screenHeight)});
    }
}

Object* CanvasRoot(const std::string& name, int sortingOrder) {
    Object* root = Object::Create(name);
    root->AddComponent<CanvasScaler>();
    auto* c = root->AddComponent<::Canvas>();
    c->sortingOrder = sortingOrder;
    return root;
}

Image* ImageAt(Object* parent, const std::string& name, const std::string& sprite, Color color, Vec2 size,
               Vec2 position, Vec2 anchor) {
    Object* o = Object::Create(name, parent);
    o->rect().SetFixed(anchor, size, position);
    auto* img = o->AddComponent<Image>();
    img->sprite = sprite;
    img->color = color;
    return img;
}

Image* FullImage(Object* parent, const std::string& name, Color color, const std::string& sprite) {
    Object* o = Object::Create(name, parent);
    o->rect().Stretch();
    auto* img = o->AddComponent<Image>();
    img->sprite = sprite;
    img->color = color;
    return img;
}

Text* TextAt(Object* parent, const std::string& name, const std::string& text, float fontSize, Color color,
             Vec2 size, Vec2 position, TextAnchor align) {
    Object* o = Object::Create(name, parent);
    o->rect().SetFixed({0.5f, 0.5f}, size, position);
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    t->bestFit = true;
    // Best fit gets a floor of 24, or the font size itself when that is smaller: 56 gives 24, 20
    // gives 20.
    t->minSize = std::min(24.f, fontSize);
    return t;
}

Button* RoundButton(Object* parent, const std::string& name, const std::string& label, Color fill,
                    Color textColor, Vec2 size, Vec2 position, std::function<void()> onClick,
                    float fontSize) {
    Image* bg = ImageAt(parent, name, "", fill, size, position);
    // Half the height turns both ends into half circles: a button 92 high gets a radius of 46.
    bg->rounded = size.y / 2;
    auto* shadow = bg->object()->AddComponent<Shadow>();
    shadow->effectColor = {0, 0, 0, 0.18f};
    shadow->effectDistance = {0, -6};
    Text* t = TextAt(bg->object(), "Title", label, fontSize, textColor, {size.x - 40, size.y - 16});
    // Replaces the fixed rect from TextAt with insets of 20 at the sides and 8 above and below, so
    // the label follows the button when it is resized.
    t->object()->rect().Stretch(20, 8, 20, 8);
    auto* b = bg->object()->AddComponent<ButtonWithText>();
    b->targetGraphic = bg;
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return b;
}

Color Hex(const char* s) {
    size_t n = std::strlen(s);
    auto byte = [&](size_t i) {
        return static_cast<uint8_t>(std::strtoul(std::string(s + i, 2).c_str(), nullptr, 16));
    };
    // Checked before `byte` runs, so no pair is read past the end; other lengths give white.
    // "4a3f35" gives 74, 63, 53 and alpha 255.
    if (n != 6 && n != 8) return Color::White();
    return Color::RGBA8(byte(0), byte(2), byte(4), n == 8 ? byte(6) : 255);
}

Image* IconButton(Object* parent, const std::string& name, const char* icon, Vec2 size, Vec2 pos,
                  std::function<void()> onClick) {
    Image* bg = ImageAt(parent, name, "", Color::White(), size, pos);
    bg->rounded = size.y * 0.32f;
    auto* sh = bg->object()->AddComponent<Shadow>();
    sh->effectColor = {0, 0, 0, 0.18f};
    sh->effectDistance = {0, -6};
    const float side = std::min(size.x, size.y) * 0.56f;
    Image* ic = ImageAt(bg->object(), "Icon", std::string("art/") + icon, Color::White(), {side, side});
    // Lets touches through to the background, which carries the Button.
    ic->raycastTarget = false;
    ic->preserveAspect = true;
    auto* b = bg->object()->AddComponent<Button>();
    b->targetGraphic = bg;
    b->onClick.AddListener(std::move(onClick));
    return bg;
}

} // namespace UiBuild
