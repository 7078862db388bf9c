/*
 * Registers builder functions by name, each taking a parent and returning the root object of what
 * it made. BuildCoinArea does the most: it makes the shadow, icon, number and plus button and
 * hands CoinArea references to them, which it uses to write the count, tint itself and aim the
 * flying coins. The number reads "0" until InitCoinArea runs.
 */
#include "gameui/GameUiTemplates.h"

#include <string>

#include "frame/GameColor.h"
#include "frame/UiBuild.h"
#include "gameui/CoinArea.h"
#include "gameui/PopupLook.h"
#include "gameui/PopupType.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace UiBuild;

namespace {
using namespace PopupLook;

Object* BuildPopupRoot(Object* parent) {
    Object* root = Object::Create("PopupRoot", parent);
    root->rect().Stretch();
    return root;
}

Object* BuildDimming(Object* parent) {
    Image* dim = FullImage(parent, "Dimming", Color::Clear());
    // As built, the image is clear and its Button has no listener, so a click runs nothing until
    // one is added.
    dim->object()->AddComponent<Button>();
    return dim->object();
}

Object* BuildFlyingCoin(Object* parent) {
    Image* coin = ImageAt(parent, "FlyingCoin", "art/icon_coin.svg", Color::White(), {58, 58});
    // A coin in flight must not catch touches meant for the controls it passes over.
    coin->raycastTarget = false;
    return coin->object();
}

// The screen's root canvas above `o`.
Object* RootOf(Object* o) {
    while (o && o->parent())
        o = o->parent();
    return o;
}
} // namespace

Object* BuildCoinArea(Object* parent, Vec2 position) {
    Object* area = Object::Create("CoinArea", parent);
    area->rect().SetFixed({0.5f, 0.5f}, {236, 74}, position);
    auto* coins = area->AddComponent<CoinArea>();
    Image* shadow = ImageAt(area, "CoinShadow", "", GameColor::GetCurrTheme(area->runtime()).coinShadow,
                            {200, 62}, {10, 0});
    // Half the height of 62, for round ends; the plus button's 29 is half of 58 and makes a
    // circle.
    shadow->rounded = 31;
    shadow->raycastTarget = false;
    coins->coinShadow = shadow;
    Image* icon = Decor(area, "CoinIcon", "art/icon_coin.svg", Color::White(), {74, 74}, {-90, 0});
    coins->coinIconTrs = icon->object();
    coins->coinText = TextAt(area, "CoinText", "0", 38, Color::White(), {110, 60}, {6, 0});
    Image* plus = ImageAt(area, "CoinPlus", "", ThemeButton(area->runtime()), {58, 58}, {90, 0});
    plus->rounded = 29;
    coins->coinPlus = plus;
    TextAt(plus->object(), "Plus", "+", 48, Color::White(), {58, 58}, {0, 3});
    plus->object()->AddComponent<Button>()->onClick.AddListener([coins] { coins->OnPressedShopButton(); });
    // The two homes of the area: ResetSibling moves it under localParent, SetAsLastSibling under
    // the canvas.
    coins->localParent = parent;
    coins->canvas = RootOf(parent);
    return area;
}

void RegisterGameUiTemplates(Resources& r) {
    r.Register("PopupRoot", BuildPopupRoot);
    r.Register("PopupDimming", BuildDimming);
    r.Register("FlyingCoin", BuildFlyingCoin);
    r.Register("CoinArea", [](Object* parent) { return BuildCoinArea(parent, {}); });
}
