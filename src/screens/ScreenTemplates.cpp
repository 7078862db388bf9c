/*
 * Holds the builders that put together popups, the shop row, the coin area and the flying coin in
 * code, and registers them by name with Resources. Each builder takes a parent, creates the
 * objects under it, stores the widgets the component needs in its fields and returns the root
 * object. RegisterScreenTemplates has to run before such a name can be instantiated. Texts and
 * some colours are left for the components to fill in, while theme colours used here are those
 * current when a builder runs.
 */
#include "screens/ScreenTemplates.h"

#include <string>

#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/UiBuild.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/AskCloudSyncPopup.h"
#include "screens/CoinAdPopup.h"
#include "screens/CoinArea.h"
#include "screens/CollectTemplates.h"
#include "screens/HintPopup.h"
#include "screens/PopupLook.h"
#include "screens/PopupType.h"
#include "screens/ShopCell.h"
#include "screens/ShopPopup.h"
#include "screens/ShowAdPopup.h"
#include "screens/TutorialTemplates.h"

using namespace UiBuild;

namespace {
using namespace PopupLook;
const Color kCoinGold = Hex("ffae0d");

// A popup's panel, named after its kind.
template <class P> P* Panel(Object* parent, PopupType type, Vec2 size) {
    // The object bears the same name under which RegisterScreenTemplates registers the popup's
    // builder.
    return PopupLook::Panel<P>(parent, PopupTypeName(type), size);
}

// A round badge in the stage's colour standing on the panel's top edge, with a white icon; the
// title below it takes the stage's colour too.
void BadgeTitle(BasePopup* popup, const std::string& icon, const std::string& titleKey) {
    Object* panel = popup->object();
    Image* badge = Circle(panel, "Badge", ThemeBg(), 132);
    AtTop(badge->object(), 8);
    auto* ring = badge->object()->AddComponent<Shadow>();
    ring->effectColor = {0, 0, 0, 0.12f};
    ring->effectDistance = {0, -4};
    Decor(badge->object(), "Icon", icon, Color::White(), {76, 76});
    Text* title = TextAt(panel, "Title", "", kTitleSize, ThemeBg(), {540, 80});
    AtTop(title->object(), -100);
    // The label is created empty; the popup receives it along with the key for its text.
    popup->titleText = title;
    popup->titleTextKey = titleKey;
}

Image* ImageOf(Button* b) { return b->object()->GetComponent<Image>(); }

// A close cross on the band that closes the popup.
void CloseCross(BasePopup* popup) {
    // The lambda keeps a bare pointer to the popup. The cross is built under the popup's own
    // object, so the two belong to one tree.
    PopupLook::CloseCross(popup->object(), [popup] { popup->OnPressedClose(); });
}

// A closing pill at the panel's bottom edge.
Button* ClosePill(BasePopup* popup) {
    return PopupLook::ClosePill(popup->object(), [popup] { popup->OnPressedClose(); });
}

Object* BuildPopupRoot(Object* parent) {
    Object* root = Object::Create("PopupRoot", parent);
    root->rect().Stretch();
    return root;
}

Object* BuildDimming(Object* parent) {
    // The layer covers its parent but starts fully transparent, and its button gets no click
    // action here.
    Image* dim = FullImage(parent, "Dimming", Color::Clear());
    dim->object()->AddComponent<Button>();
    return dim->object();
}

Object* BuildHintPopup(Object* parent) {
    auto* p = Panel<HintPopup>(parent, PopupType::HintPopup, {600, 580});
    BadgeTitle(p, "art/icon_hint.svg", "hintTitle");
    p->descText = Body(p->object(), "Desc", {520, 150}, {0, 40});
    // The buy pill spans -160 to -60 and the no pill below it -270 to -178, which leaves 18 units
    // between them and keeps both inside the panel's lower half of 290.
    Button* buy = Pill(p->object(), "BuyButton", ThemeButton(), {440, 100}, {0, -110},
                       [p] { p->OnPressedBuyButton(); });
    Decor(buy->object(), "Coin", "art/icon_coin.svg", Color::White(), {52, 52}, {-150, 0});
    // The popup gets the image and the label apart, so it can recolour the one and write the other
    // without searching the tree.
    p->buyButton = ImageOf(buy);
    p->costText = LabelOf(buy);
    Button* no =
        Pill(p->object(), "NoButton", ThemeBg(), {440, 92}, {0, -224}, [p] { p->OnPressedNoButton(); });
    p->noButton = ImageOf(no);
    p->noText = LabelOf(no);
    return p->object();
}

Object* BuildShopCell(Object* parent) {
    Image* row = ImageAt(parent, "ShopCell", "", kCream, {560, 140});
    row->rounded = 28;
    // The row's background takes no touches itself; the buy button on it still gets its own.
    row->raycastTarget = false;
    AtTop(row->object(), 0);
    // With the pivot on the top edge, the row's position tells where its top lies and the row
    // hangs down from there.
    row->object()->rect().pivot = {0.5f, 1};
    auto* cell = row->object()->AddComponent<ShopCell>();
    Image* well = Circle(row->object(), "IconWell", kCoinGold, 96, {-210, 0});
    cell->cellIcon = Decor(well->object(), "CellIcon", "art/icon_coin.svg", Color::White(), {56, 56});
    cell->productNameText =
        TextAt(row->object(), "ProductName", "", 34, kInk, {230, 100}, {-30, 0}, TextAnchor::MiddleLeft);
    Button* buy = Pill(row->object(), "BuyButton", ThemeButton(), {176, 100}, {174, 0},
                       [cell] { cell->OnPressedBuyIcon(); });
    cell->buyButtonImg = ImageOf(buy);
    cell->buyButtonText = LabelOf(buy);
    cell->buyButtonText->fontSize = 32;
    // The label's box is cut to 150 by 48 so that it can share the pill with the video mark. The
    // mark, 34 high at 22, spans 5 to 39; a label moved down to -15 spans -39 to 9, so both stay
    // within the pill's 50 either way.
    cell->buyButtonText->object()->rect().SetFixed({0.5f, 0.5f}, {150, 48});
    cell->watchAdsImage =
        Decor(buy->object(), "WatchMark", "art/icon_video.svg", Color::White(), {34, 34}, {0, 22});
    return row->object();
}

Object* BuildShopPopup(Object* parent) {
    // The height given here is a starting value that the popup may change for its platform.
    auto* p = Panel<ShopPopup>(parent, PopupType::ShopPopup, {620, 850});
    p->titleImg = TitleBand(p, "storeTitle");
    CloseCross(p);
    Object* cells = Object::Create("Cells", p->object());
    cells->rect().anchorMin = {0, 1};
    cells->rect().anchorMax = {1, 1};
    cells->rect().pivot = {0.5f, 1};
    // The anchors and the zero size make this a strip without height along the panel's top edge. A
    // row placed under it at y -150 thus has its top 150 units below the panel's top and, being
    // 140 high, ends at 290.
    cells->rect().sizeDelta = {0, 0};
    p->cellParent = cells;
    // A pile of coins fills the room under the rows.
    Image* well = Circle(p->object(), "CoinWell", kCream, 260, {0, -40});
    Decor(well->object(), "CoinBack", "art/icon_coin.svg", Color::White(), {120, 120}, {-52, 34});
    Decor(well->object(), "CoinRight", "art/icon_coin.svg", Color::White(), {110, 110}, {56, 20});
    // The front coin is created last so that it is drawn over the other two.
    Decor(well->object(), "CoinFront", "art/icon_coin.svg", Color::White(), {150, 150}, {0, -36});
    ClosePill(p);
    return p->object();
}

Object* BuildShowAdPopup(Object* parent) {
    auto* p = Panel<ShowAdPopup>(parent, PopupType::ShowAdPopup, {600, 620});
    BadgeTitle(p, "art/icon_video.svg", "freeCoinTitle");
    Decor(p->object(), "Coin", "art/icon_coin.svg", Color::White(), {96, 96}, {0, 96});
    p->showAdDesc = Body(p->object(), "Desc", {520, 130}, {0, -20});
    Button* watch = Pill(p->object(), "WatchButton", ThemeButton(), {440, 100}, {0, -140},
                         [p] { p->OnPressedWatchButton(); });
    Decor(watch->object(), "WatchMark", "art/icon_video.svg", Color::White(), {48, 48}, {-150, 0});
    // These fields must be set before the popup prepares itself, because it colours the images and
    // ties the video's availability to the watch button through them.
    p->watchImg = ImageOf(watch);
    p->watchImgText = LabelOf(watch);
    Button* no =
        Pill(p->object(), "NoButton", ThemeBg(), {440, 92}, {0, -250}, [p] { p->OnPressedNoButton(); });
    p->noImg = ImageOf(no);
    p->noText = LabelOf(no);
    return p->object();
}

Object* BuildCoinAdPopup(Object* parent) {
    auto* p = Panel<CoinAdPopup>(parent, PopupType::CoinAdPopup, {600, 660});
    BadgeTitle(p, "art/icon_coin.svg", "coinAdTitle");
    Image* well = Decor(p->object(), "RewardWell", "", kCream, {360, 120}, {0, 110});
    // A radius of half the 120 height turns the box into a pill.
    well->rounded = 60;
    Decor(well->object(), "Coin", "art/icon_coin.svg", Color::White(), {80, 80}, {-110, 0});
    // The cost spans -75 to 55 and the multiple 49 to 159, so both fit the well's 180 either way,
    // to the right of the coin.
    p->costText = TextAt(well->object(), "Cost", "", 56, kInk, {130, 90}, {-10, 0});
    p->costMultipleText = TextAt(well->object(), "Multiple", "", 30, Hex("ffa912"), {110, 90}, {104, 0});
    p->descText = Body(p->object(), "Desc", {520, 110}, {0, -20});
    Button* watch = Pill(p->object(), "WatchButton", ThemeButton(), {440, 100}, {0, -150},
                         [p] { p->OnPressedWatchButton(); });
    Decor(watch->object(), "WatchMark", "art/icon_video.svg", Color::White(), {48, 48}, {-150, 0});
    p->watchImg = ImageOf(watch);
    p->watchImgText = LabelOf(watch);
    // The doubled offer has no close of its own: its no button is the framework's close.
    Button* no = Pill(p->object(), "NoButton", ThemeBg(), {440, 92}, {0, -262}, [p] { p->OnPressedClose(); });
    p->noImg = ImageOf(no);
    p->noText = LabelOf(no);
    return p->object();
}

Object* BuildAskCloudSyncPopup(Object* parent) {
    auto* p = Panel<AskCloudSyncPopup>(parent, PopupType::AskCloudSyncPopup, {600, 520});
    p->titleImg = TitleBand(p, "cloudTitle");
    p->_descText = Body(p->object(), "Desc", {520, 200}, {0, 10});
    Button* yes =
        Pill(p->object(), "YesButton", ThemeButton(), {250, 92}, {}, [p] { p->OnPrssedYesButton(); });
    AtBottom(yes->object(), 76);
    // AtBottom comes first since it places the button; the sideways shift is then added. Buttons
    // 250 wide centred at 135 and -135 leave a gap of 20 between them.
    yes->object()->rect().anchoredPosition.x = 135;
    // The answers have fixed wording, so their labels are tied to text keys here and the popup
    // keeps no reference to them.
    Localise(LabelOf(yes), "yes");
    Button* no = Pill(p->object(), "NoButton", ThemeBg(), {250, 92}, {}, [p] { p->OnPressedNoButton(); });
    AtBottom(no->object(), 76);
    no->object()->rect().anchoredPosition.x = -135;
    Localise(LabelOf(no), "no");
    return p->object();
}

Object* BuildFlyingCoin(Object* parent) {
    Image* coin = ImageAt(parent, "FlyingCoin", "art/icon_coin.svg", Color::White(), {58, 58});
    // A coin in flight must not catch touches meant for the controls beneath it.
    coin->raycastTarget = false;
    return coin->object();
}

// The screen's root canvas above `o`.
Object* RootOf(Object* o) {
    // Climbs to the object that has no parent; a null `o` gives null back.
    while (o && o->parent())
        o = o->parent();
    return o;
}
} // namespace

// Stands outside the unnamed namespace so that a screen can build the area directly at its own
// position; the registered template uses the zero position.
Object* BuildCoinArea(Object* parent, Vec2 position) {
    Object* area = Object::Create("CoinArea", parent);
    area->rect().SetFixed({0.5f, 0.5f}, {236, 74}, position);
    auto* coins = area->AddComponent<CoinArea>();
    Image* shadow = ImageAt(area, "CoinShadow", "", GameColor::GetCurrTheme().coinShadow, {200, 62}, {10, 0});
    // Half the height of 62 gives round ends; the plus below uses 29 of 58 in the same way and
    // becomes a circle.
    shadow->rounded = 31;
    shadow->raycastTarget = false;
    coins->coinShadow = shadow;
    Image* icon = Decor(area, "CoinIcon", "art/icon_coin.svg", Color::White(), {74, 74}, {-90, 0});
    // The icon's object is kept, not its image.
    coins->coinIconTrs = icon->object();
    coins->coinText = TextAt(area, "CoinText", "0", 38, Color::White(), {110, 60}, {6, 0});
    Image* plus = ImageAt(area, "CoinPlus", "", ThemeButton(), {58, 58}, {90, 0});
    plus->rounded = 29;
    coins->coinPlus = plus;
    TextAt(plus->object(), "Plus", "+", 48, Color::White(), {58, 58}, {0, 3});
    plus->object()->AddComponent<Button>()->onClick.AddListener([coins] { coins->OnPressedShopButton(); });
    coins->localParent = parent;
    // The topmost ancestor is looked up from the parent, so `parent` must already be attached to
    // its screen when the area is built; otherwise the climb stops short of the screen's root.
    coins->canvas = RootOf(parent);
    return area;
}

// The plain names must match the template names that the components ask for: "PopupRoot" and
// "PopupDimming" are PopupManager's defaults and "ShopCell" is the shop's. Popup kinds take theirs
// from PopupTypeName, so those can't drift from the panel names.
void RegisterScreenTemplates(Resources& r) {
    r.Register("PopupRoot", BuildPopupRoot);
    r.Register("PopupDimming", BuildDimming);
    r.Register(PopupTypeName(PopupType::HintPopup), BuildHintPopup);
    r.Register(PopupTypeName(PopupType::ShopPopup), BuildShopPopup);
    r.Register("ShopCell", BuildShopCell);
    r.Register(PopupTypeName(PopupType::ShowAdPopup), BuildShowAdPopup);
    r.Register(PopupTypeName(PopupType::CoinAdPopup), BuildCoinAdPopup);
    RegisterCollectTemplates(r);
    r.Register(PopupTypeName(PopupType::AskCloudSyncPopup), BuildAskCloudSyncPopup);
    r.Register("FlyingCoin", BuildFlyingCoin);
    // A lambda is needed because BuildCoinArea takes a position as well, while the other builders
    // take just a parent.
    r.Register("CoinArea", [](Object* parent) { return BuildCoinArea(parent, {}); });
    RegisterTutorialTemplates(r);
}
