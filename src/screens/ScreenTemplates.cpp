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
#include "screens/CollectDetailPopup.h"
#include "screens/CollectPopup.h"
#include "screens/HintPopup.h"
#include "screens/PopupType.h"
#include "screens/ShopCell.h"
#include "screens/ShopPopup.h"
#include "screens/ShowAdPopup.h"
#include "screens/TutorialTemplates.h"

using namespace UiBuild;

namespace {
// The look shared by every popup.
const Color kInk = Hex("4a3f35");   // body text
const Color kCream = Hex("f7f1e8"); // rows and wells on the white panel
const Color kCoinGold = Hex("ffae0d");
constexpr float kPanelRadius = 40;
constexpr float kBandHeight = 112;
constexpr float kTitleSize = 56;
constexpr float kButtonSize = 40;
constexpr float kBodySize = 30;

Color ThemeBg() { return GameColor::GetCurrTheme().bg; }
Color ThemeButton() { return (*GameColor::GetCurrTheme().buttons)[0]; }

// Anchors a child to its parent's top (or bottom) centre, `y` from that edge.
void AtTop(Object* o, float y) {
    o->rect().anchorMin = o->rect().anchorMax = {0.5f, 1};
    o->rect().anchoredPosition.y = y;
}
void AtBottom(Object* o, float y) {
    o->rect().anchorMin = o->rect().anchorMax = {0.5f, 0};
    o->rect().anchoredPosition.y = y;
}

Image* Decor(Object* parent, const std::string& name, const std::string& sprite, Color color, Vec2 size,
             Vec2 pos = {}) {
    Image* img = ImageAt(parent, name, sprite, color, size, pos);
    img->raycastTarget = false;
    img->preserveAspect = !sprite.empty();
    return img;
}

// A flat circle (drawn as a fully rounded rectangle, so a shadow on it is round too).
Image* Circle(Object* parent, const std::string& name, Color color, float diameter, Vec2 pos = {}) {
    Image* img = Decor(parent, name, "", color, {diameter, diameter}, pos);
    img->rounded = diameter / 2;
    return img;
}

Text* Body(Object* parent, const std::string& name, Vec2 size, Vec2 pos, float fontSize = kBodySize,
           Color color = kInk) {
    Text* t = TextAt(parent, name, "", fontSize, color, size, pos);
    t->lineSpacing = 1.15f;
    return t;
}

// A white rounded panel with a soft shadow: the root of a popup, hidden until shown.
template <class P> P* Panel(Object* parent, PopupType type, Vec2 size) {
    Image* panel = ImageAt(parent, PopupTypeName(type), "", Color::White(), size);
    panel->rounded = kPanelRadius;
    auto* shadow = panel->object()->AddComponent<Shadow>();
    shadow->effectColor = {0, 0, 0, 0.22f};
    shadow->effectDistance = {0, -10};
    shadow->softness = 18;
    panel->object()->AddComponent<CanvasGroup>();
    return panel->object()->AddComponent<P>();
}

// The title band across the panel's top, in the stage's background colour, with a white title.
Image* TitleBand(BasePopup* popup, const std::string& titleKey) {
    Object* panel = popup->object();
    Image* band = ImageAt(panel, "TitleBand", "", ThemeBg(), {0, kBandHeight + kPanelRadius});
    band->rounded = kPanelRadius;
    band->raycastTarget = false;
    band->object()->rect().anchorMin = {0, 1};
    band->object()->rect().anchorMax = {1, 1};
    band->object()->rect().pivot = {0.5f, 1};
    // A white strip squares off the band's lower corners.
    Image* edge = ImageAt(panel, "BandEdge", "", Color::White(), {0, kPanelRadius});
    edge->raycastTarget = false;
    edge->object()->rect().anchorMin = {0, 1};
    edge->object()->rect().anchorMax = {1, 1};
    edge->object()->rect().pivot = {0.5f, 1};
    edge->object()->rect().anchoredPosition = {0, -kBandHeight};
    Text* title = TextAt(band->object(), "Title", "", kTitleSize, Color::White(), {0, kBandHeight - 12});
    title->object()->rect().anchorMin = {0, 1};
    title->object()->rect().anchorMax = {1, 1};
    title->object()->rect().pivot = {0.5f, 1};
    title->object()->rect().sizeDelta = {-200, kBandHeight - 12}; // clear of the close cross
    title->object()->rect().anchoredPosition = {0, -6};
    popup->titleText = title;
    popup->titleTextKey = titleKey;
    return band;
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
    popup->titleText = title;
    popup->titleTextKey = titleKey;
}

// A pill button; its label is the child "Title".
Button* Pill(Object* parent, const std::string& name, Color fill, Vec2 size, Vec2 pos,
             std::function<void()> onClick) {
    return RoundButton(parent, name, "", fill, Color::White(), size, pos, std::move(onClick), kButtonSize);
}
Text* LabelOf(Button* b) { return b->object()->Find("Title")->GetComponent<Text>(); }
// A fixed label in the interface language of the screen being built.
void Localise(Text* t, const std::string& key) { t->text = GameUtil::GetTextValue(key, t); }
Image* ImageOf(Button* b) { return b->object()->GetComponent<Image>(); }

// A round white close cross on the band's right end.
void CloseCross(BasePopup* popup) {
    Image* x = Circle(popup->object(), "CloseCross", Color(1, 1, 1, 0.25f), 72);
    x->raycastTarget = true;
    x->object()->rect().anchorMin = x->object()->rect().anchorMax = {1, 1};
    x->object()->rect().anchoredPosition = {-62, -kBandHeight / 2};
    Decor(x->object(), "Icon", "art/icon_close.svg", Color::White(), {40, 40});
    x->object()->AddComponent<Button>()->onClick.AddListener([popup] { popup->OnPressedClose(); });
}

// A closing pill at the panel's bottom edge.
Button* ClosePill(BasePopup* popup, const std::string& label = "close") {
    Button* b =
        Pill(popup->object(), "CloseButton", ThemeBg(), {300, 92}, {}, [popup] { popup->OnPressedClose(); });
    AtBottom(b->object(), 76);
    Localise(LabelOf(b), label);
    return b;
}

Object* BuildPopupRoot(Object* parent) {
    Object* root = Object::Create("PopupRoot", parent);
    root->rect().Stretch();
    return root;
}

Object* BuildDimming(Object* parent) {
    Image* dim = FullImage(parent, "Dimming", Color::Clear());
    dim->object()->AddComponent<Button>();
    return dim->object();
}

Object* BuildHintPopup(Object* parent) {
    auto* p = Panel<HintPopup>(parent, PopupType::HintPopup, {600, 580});
    BadgeTitle(p, "art/icon_hint.svg", "hintTitle");
    p->descText = Body(p->object(), "Desc", {520, 150}, {0, 40});
    Button* buy = Pill(p->object(), "BuyButton", ThemeButton(), {440, 100}, {0, -110},
                       [p] { p->OnPressedBuyButton(); });
    Decor(buy->object(), "Coin", "art/icon_coin.svg", Color::White(), {52, 52}, {-150, 0});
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
    row->raycastTarget = false;
    AtTop(row->object(), 0);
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
    cells->rect().anchorMin = {0, 1};
    cells->rect().anchorMax = {1, 1};
    cells->rect().pivot = {0.5f, 1};
    cells->rect().sizeDelta = {0, 0};
    p->cellParent = cells;
    // A pile of coins fills the room under the rows.
    Image* well = Circle(p->object(), "CoinWell", kCream, 260, {0, -40});
    Decor(well->object(), "CoinBack", "art/icon_coin.svg", Color::White(), {120, 120}, {-52, 34});
    Decor(well->object(), "CoinRight", "art/icon_coin.svg", Color::White(), {110, 110}, {56, 20});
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
    well->rounded = 60;
    Decor(well->object(), "Coin", "art/icon_coin.svg", Color::White(), {80, 80}, {-110, 0});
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

Object* BuildCollectRow(Object* parent) {
    Image* row = ImageAt(parent, "CollectRow", "", kCream, {540, 115});
    row->rounded = 26;
    row->raycastTarget = false;
    AtTop(row->object(), 0);
    row->object()->rect().pivot = {0.5f, 1};
    Image* well = Circle(row->object(), "IconWell", ThemeBg(), 72, {-214, 0});
    Decor(well->object(), "Icon", "art/icon_collection.svg", Color::White(), {44, 44});
    TextAt(row->object(), "Name", "", 34, kInk, {280, 80}, {-10, 0}, TextAnchor::MiddleLeft);
    TextAt(row->object(), "Count", "", 34, kInk, {120, 80}, {200, 0}, TextAnchor::MiddleRight);
    return row->object();
}

Object* BuildCollectPopup(Object* parent) {
    auto* p = Panel<CollectPopup>(parent, PopupType::CollectPopup, {620, 1000});
    p->titleImg = TitleBand(p, "collectionTitle");
    CloseCross(p);
    Object* view = Object::Create("Viewport", p->object());
    view->rect().SetFixed({0.5f, 0.5f}, {560, 700}, {0, -10});
    view->AddComponent<RectMask>();
    // A see-through image so drags anywhere on the list reach the scroll area.
    Image* catcher = view->AddComponent<Image>();
    catcher->color = Color::Clear();
    Object* content = Object::Create("Content", view);
    content->rect().anchorMin = {0, 1};
    content->rect().anchorMax = {1, 1};
    content->rect().pivot = {0.5f, 1};
    content->rect().sizeDelta = {0, 0};
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    p->collectCellParent = content;
    ClosePill(p);
    return p->object();
}

Object* BuildCollectWord(Object* parent) {
    Text* t = TextAt(parent, "CollectWord", "", 34, kInk, {260, 56});
    return t->object();
}

Object* BuildCollectDetailPopup(Object* parent) {
    auto* p = Panel<CollectDetailPopup>(parent, PopupType::CollectDetailPopup, {620, 800});
    p->titleImg = TitleBand(p, "");
    CloseCross(p);
    p->mainIcon = Decor(p->titleImg->object(), "MainIcon", "", Color::White(), {64, 64});
    p->mainIcon->object()->rect().anchorMin = p->mainIcon->object()->rect().anchorMax = {0, 1};
    p->mainIcon->object()->rect().anchoredPosition = {62, -kBandHeight / 2};
    p->countText = TextAt(p->object(), "Count", "", 44, kInk, {400, 64});
    AtTop(p->countText->object(), -160);
    Image* well = Decor(p->object(), "Words", "", kCream, {560, 440}, {0, -20});
    well->rounded = 30;
    p->wordParent = well->object();
    ClosePill(p);
    return p->object();
}

Object* BuildAskCloudSyncPopup(Object* parent) {
    auto* p = Panel<AskCloudSyncPopup>(parent, PopupType::AskCloudSyncPopup, {600, 520});
    p->titleImg = TitleBand(p, "cloudTitle");
    p->_descText = Body(p->object(), "Desc", {520, 200}, {0, 10});
    Button* no = Pill(p->object(), "NoButton", ThemeBg(), {300, 92}, {}, [p] { p->OnPressedNoButton(); });
    AtBottom(no->object(), 76);
    Localise(LabelOf(no), "no");
    return p->object();
}

Object* BuildFlyingCoin(Object* parent) {
    Image* coin = ImageAt(parent, "FlyingCoin", "art/icon_coin.svg", Color::White(), {58, 58});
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
    Image* shadow = ImageAt(area, "CoinShadow", "", GameColor::GetCurrTheme().coinShadow, {200, 62}, {10, 0});
    shadow->rounded = 31;
    shadow->raycastTarget = false;
    coins->coinShadow = shadow;
    Image* icon = Decor(area, "CoinIcon", "art/icon_coin.svg", Color::White(), {74, 74}, {-90, 0});
    coins->coinIconTrs = icon->object();
    coins->coinText = TextAt(area, "CoinText", "0", 38, Color::White(), {110, 60}, {6, 0});
    Image* plus = ImageAt(area, "CoinPlus", "", ThemeButton(), {58, 58}, {90, 0});
    plus->rounded = 29;
    coins->coinPlus = plus;
    TextAt(plus->object(), "Plus", "+", 48, Color::White(), {58, 58}, {0, 3});
    plus->object()->AddComponent<Button>()->onClick.AddListener([coins] { coins->OnPressedShopButton(); });
    coins->localParent = parent;
    coins->canvas = RootOf(parent);
    return area;
}

void RegisterScreenTemplates(Resources& r) {
    r.Register("PopupRoot", BuildPopupRoot);
    r.Register("PopupDimming", BuildDimming);
    r.Register(PopupTypeName(PopupType::HintPopup), BuildHintPopup);
    r.Register(PopupTypeName(PopupType::ShopPopup), BuildShopPopup);
    r.Register("ShopCell", BuildShopCell);
    r.Register(PopupTypeName(PopupType::ShowAdPopup), BuildShowAdPopup);
    r.Register(PopupTypeName(PopupType::CoinAdPopup), BuildCoinAdPopup);
    r.Register(PopupTypeName(PopupType::CollectPopup), BuildCollectPopup);
    r.Register("CollectRow", BuildCollectRow);
    r.Register("CollectWord", BuildCollectWord);
    r.Register(PopupTypeName(PopupType::CollectDetailPopup), BuildCollectDetailPopup);
    r.Register(PopupTypeName(PopupType::AskCloudSyncPopup), BuildAskCloudSyncPopup);
    r.Register("FlyingCoin", BuildFlyingCoin);
    r.Register("CoinArea", [](Object* parent) { return BuildCoinArea(parent, {}); });
    RegisterTutorialTemplates(r);
}
