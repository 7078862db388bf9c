/*
 * Builds the object trees of the coin shop, its row and the two video offers, and registers the
 * builders by name. A builder creates its root with the matching component, hangs images, texts
 * and buttons beneath it, stores those the component later changes in its fields, and returns the
 * root. Texts created empty here are left for the component to fill, as CoinAdPopup::PreInit does.
 * Button handlers hold plain pointers to the component, which sits on the root above the button.
 */
#include "rewards/RewardTemplates.h"

#include <string>

#include "frame/GameColor.h"
#include "frame/UiBuild.h"
#include "gameui/PopupLook.h"
#include "gameui/PopupType.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/CoinAdPopup.h"
#include "rewards/ShopCell.h"
#include "rewards/ShopPopup.h"
#include "rewards/ShowAdPopup.h"

using namespace UiBuild;

namespace {
using namespace PopupLook;
const Color kCoinGold = Hex("ffae0d");

Object* BuildShopCell(Object* parent) {
    Image* row = ImageAt(parent, "ShopCell", "", kCream, {560, 140});
    row->rounded = 28;
    row->raycastTarget = false;
    AtTop(row->object(), 0);
    // With the pivot on the top edge, the row's position is that of its top, so a list can stack
    // rows downwards by their height of 140.
    row->object()->rect().pivot = {0.5f, 1};
    auto* cell = row->object()->AddComponent<ShopCell>();
    Image* well = Circle(row->object(), "IconWell", kCoinGold, 96, {-210, 0});
    cell->cellIcon = Decor(well->object(), "CellIcon", "art/icon_coin.svg", Color::White(), {56, 56});
    // Measured from the row's middle, the name spans -145 to 85: it starts right of the icon well,
    // which ends at -162, and stops just before the buy button, which begins at 86.
    cell->productNameText =
        TextAt(row->object(), "ProductName", "", 34, kInk, {230, 100}, {-30, 0}, TextAnchor::MiddleLeft);
    Button* buy = Pill(row->object(), "BuyButton", ThemeButton(row->runtime()), {176, 100}, {174, 0},
                       [cell] { cell->OnPressedBuyIcon(); });
    cell->buyButtonImg = ImageOf(buy);
    cell->buyButtonText = LabelOf(buy);
    cell->buyButtonText->fontSize = 32;
    // A fixed box of 150 keeps the label 13 inside either edge of the 176 wide button.
    cell->buyButtonText->object()->rect().SetFixed({0.5f, 0.5f}, {150, 48});
    cell->watchAdsImage =
        Decor(buy->object(), "WatchMark", "art/icon_video.svg", Color::White(), {34, 34}, {0, 22});
    return row->object();
}

Object* BuildShopPopup(Object* parent) {
    auto* p = Panel<ShopPopup>(parent, PopupType::ShopPopup, {620, 850});
    p->titleImg = TitleBand(p, "storeTitle");
    CloseCross(p);
    Object* cells = Object::Create("Cells", p->object());
    // Both anchors lie on the panel's top edge and span its width, so the zero sizeDelta below
    // means full width and no height. The holder is only an origin from which rows hang.
    cells->rect().anchorMin = {0, 1};
    cells->rect().anchorMax = {1, 1};
    cells->rect().pivot = {0.5f, 1};
    cells->rect().sizeDelta = {0, 0};
    p->cellParent = cells;
    // A pile of coins fills the room under the rows.
    Image* well = Circle(p->object(), "CoinWell", kCream, 260, {0, -40});
    Decor(well->object(), "CoinBack", "art/icon_coin.svg", Color::White(), {120, 120}, {-52, 34});
    Decor(well->object(), "CoinRight", "art/icon_coin.svg", Color::White(), {110, 110}, {56, 20});
    // Created last so that it is drawn over the two smaller coins behind it.
    Decor(well->object(), "CoinFront", "art/icon_coin.svg", Color::White(), {150, 150}, {0, -36});
    ClosePill(p);
    return p->object();
}

Object* BuildShowAdPopup(Object* parent) {
    auto* p = Panel<ShowAdPopup>(parent, PopupType::ShowAdPopup, {600, 620});
    BadgeTitle(p, "art/icon_video.svg", "freeCoinTitle");
    Decor(p->object(), "Coin", "art/icon_coin.svg", Color::White(), {96, 96}, {0, 96});
    p->showAdDesc = Body(p->object(), "Desc", {520, 130}, {0, -20});
    // Centred at -140 and 100 high, this pill ends at -190; the no button, 92 high at -250, starts
    // at -204, which leaves a gap of 14. Changing either height or position means checking the
    // other.
    Button* watch = Pill(p->object(), "WatchButton", ThemeButton(p->runtime()), {440, 100}, {0, -140},
                         [p] { p->OnPressedWatchButton(); });
    Decor(watch->object(), "WatchMark", "art/icon_video.svg", Color::White(), {48, 48}, {-150, 0});
    p->watchImg = ImageOf(watch);
    p->watchImgText = LabelOf(watch);
    Button* no = Pill(p->object(), "NoButton", ThemeBg(p->runtime()), {440, 92}, {0, -250},
                      [p] { p->OnPressedNoButton(); });
    p->noImg = ImageOf(no);
    p->noText = LabelOf(no);
    return p->object();
}

Object* BuildCoinAdPopup(Object* parent) {
    auto* p = Panel<CoinAdPopup>(parent, PopupType::CoinAdPopup, {600, 660});
    BadgeTitle(p, "art/icon_coin.svg", "coinAdTitle");
    Image* well = Decor(p->object(), "RewardWell", "", kCream, {360, 120}, {0, 110});
    // Half the height of 120, which makes the ends full half circles.
    well->rounded = 60;
    Decor(well->object(), "Coin", "art/icon_coin.svg", Color::White(), {80, 80}, {-110, 0});
    p->costText = TextAt(well->object(), "Cost", "", 56, kInk, {130, 90}, {-10, 0});
    // Cost and multiple are separate texts because PreInit writes them separately, as the plain
    // amount and as the factor with its own size tag.
    p->costMultipleText = TextAt(well->object(), "Multiple", "", 30, Hex("bf7a00"), {110, 90}, {104, 0});
    p->descText = Body(p->object(), "Desc", {520, 110}, {0, -20});
    Button* watch = Pill(p->object(), "WatchButton", ThemeButton(p->runtime()), {440, 100}, {0, -150},
                         [p] { p->OnPressedWatchButton(); });
    Decor(watch->object(), "WatchMark", "art/icon_video.svg", Color::White(), {48, 48}, {-150, 0});
    // PreInit colours this image and the no button's again from the current theme, so the colours
    // given to the pills here are only starting values.
    p->watchImg = ImageOf(watch);
    p->watchImgText = LabelOf(watch);
    // The doubled offer has no close of its own: its no button is the framework's close.
    Button* no = Pill(p->object(), "NoButton", ThemeBg(p->runtime()), {440, 92}, {0, -262},
                      [p] { p->OnPressedClose(); });
    p->noImg = ImageOf(no);
    p->noText = LabelOf(no);
    return p->object();
}

} // namespace

// Popups are registered under PopupTypeName, which ties the name to the enum value. The shop row
// is no popup and has no such value, so its literal name must match the one used to create it.
void RegisterRewardTemplates(Resources& r) {
    r.Register(PopupTypeName(PopupType::ShopPopup), BuildShopPopup);
    r.Register("ShopCell", BuildShopCell);
    r.Register(PopupTypeName(PopupType::ShowAdPopup), BuildShowAdPopup);
    r.Register(PopupTypeName(PopupType::CoinAdPopup), BuildCoinAdPopup);
}
