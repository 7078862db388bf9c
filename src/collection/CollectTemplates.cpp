#include "collection/CollectTemplates.h"

#include <functional>
#include <string>

#include "collection/CollectDetailPopup.h"
#include "collection/CollectPopup.h"
#include "frame/CountryManager.h"
#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/UiBuild.h"
#include "gameui/GameContext.h"
#include "gameui/PopupLook.h"
#include "gameui/PopupType.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListCulling.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

using namespace UiBuild;

namespace {
using namespace PopupLook;

// A row: the emblem, the name over the count, and the see-more link on the right.
Object* BuildCollectCell(Object* parent) {
    Image* row = ImageAt(parent, "CollectCell", "", kCream, {540, 118});
    row->rounded = 28;
    AtTop(row->object(), 0);
    row->object()->rect().pivot = {0.5f, 1};
    auto* cell = row->object()->AddComponent<CollectCell>();
    cell->iconImg = Decor(row->object(), "Icon", "", Color::White(), {92, 92}, {-206, 0});
    cell->categoryText =
        TextAt(row->object(), "Name", "", 34, kInk, {230, 48}, {-31, 20}, TextAnchor::MiddleLeft);
    cell->categoryText->bestFit = true;
    cell->countText =
        TextAt(row->object(), "Count", "", 30, kInk, {230, 40}, {-31, -24}, TextAnchor::MiddleLeft);
    // The link: the whole row is the button, so a tap anywhere on it opens the category; the chevron,
    // with its caption and underline riding on it, shows the press.
    Image* more =
        ImageAt(row->object(), "SeeMoreButton", "art/icon_more.svg", Color::White(), {34, 34}, {236, 0});
    more->preserveAspect = true;
    auto* button = row->object()->AddComponent<Button>();
    button->targetGraphic = more;
    cell->seeMoreButton = button;
    cell->seeMoreText = TextAt(more->object(), "SeeMoreText", "", 26, CollectCell::kSeeMoreColor, {140, 44},
                               {-88, 2}, TextAnchor::MiddleRight);
    // One line that shrinks: "Selengkapnya" and "Tümünü gör" are wider than the link's room.
    cell->seeMoreText->wrap = false;
    cell->seeMoreText->bestFit = true;
    cell->seeMoreText->minSize = 16;
    Image* line = ImageAt(more->object(), "UnderLine", "", Color::White(), {118, 3}, {-99, -20});
    line->rounded = 1.5f;
    line->raycastTarget = false;
    cell->underLine = line;
    return row->object();
}

Object* BuildCollectWord(Object* parent) {
    Text* t = TextAt(parent, "CollectWord", "", 38, kInk, {270, 50});
    t->bestFit = true;
    t->wrap = false;
    t->richText = false;
    t->raycastTarget = false;
    return t->object();
}

// The detail: a white card with the emblem standing on its top edge, the name and the count, the
// words in two columns, the reward panel at the foot and a round close under the card.
CollectDetailPopup* BuildDetail(Object* parent, const std::string& name) {
    Object* root = Object::Create(name, parent);
    root->rect().SetFixed({0.5f, 0.5f}, {610, 540});
    root->AddComponent<CanvasGroup>();
    auto* p = root->AddComponent<CollectDetailPopup>();
    p->icons =
        CollectTemplates::CategoryIcons(GameContext::Of(root->runtime()).country.currCountryType(), false);
    p->leftPosX = -140; // the first word in the left column

    Image* bg = ImageAt(root, "Bg", "", Color::White(), CollectDetailPopup::kBgSize);
    bg->rounded = kPanelRadius;
    SoftShadow(bg->object(), 0.22f, 10, 18);
    p->bgTrs = bg->object();

    Image* badge = Circle(bg->object(), "Badge", Color::White(), 136);
    AtTop(badge->object(), 32);
    SoftShadow(badge->object(), 0.14f, 4, 8);
    p->mainIcon = Decor(badge->object(), "MainIcon", "", Color::White(), {116, 116});

    // Room for seven lines of words under the header: the catalogues have up to fourteen.
    p->categoryText = TextAt(bg->object(), "Category", "", 42, kInk, {520, 56});
    p->categoryText->bestFit = true;
    AtTop(p->categoryText->object(), -78);
    p->titleText = p->categoryText;
    p->countText = TextAt(bg->object(), "Count", "", 32, kInk, {300, 40});
    AtTop(p->countText->object(), -122);

    Object* words = Object::Create("Words", bg->object());
    words->rect().SetFixed({0.5f, 1}, {560, 260});
    AtTop(words, -345);
    // A large category runs far past the card and the screen.
    words->AddComponent<ListCulling>();
    p->wordParent = words;

    Image* reward = Decor(bg->object(), "Reward", "", kCream, {540, 100});
    reward->rounded = 50;
    AtBottom(reward->object(), 72);
    p->collectRewardObj = reward->object();
    p->collectRewardText =
        TextAt(reward->object(), "Caption", "", 32, kInk, {300, 60}, {-90, 0}, TextAnchor::MiddleLeft);
    p->collectRewardText->bestFit = true;
    Decor(reward->object(), "Coin", "art/icon_coin.svg", Color::White(), {64, 64}, {120, 0});
    p->collectingCost = TextAt(reward->object(), "Cost", "", 46, kInk, {90, 64}, {200, 0});

    Image* close = Circle(root, "CloseButton", Color::White(), 96, {0, -335});
    close->raycastTarget = true;
    SoftShadow(close->object(), 0.2f, 5, 10);
    Decor(close->object(), "Icon", "art/icon_close.svg", ThemeBg(root->runtime()), {42, 42});
    close->object()->AddComponent<Button>()->onClick.AddListener([p] { p->OnPressedCloseButton(); });
    p->closeTrs = close->object();

    // Sparkles rising from the emblem while the reward shows.
    Object* sparkle = Object::Create("Particle", bg->object());
    sparkle->rect().SetFixed({0.5f, 1}, {10, 10});
    AtTop(sparkle, 32);
    auto* ps = sparkle->AddComponent<ParticleSystem>();
    ps->startColor = GameColor::GetCurrTheme(root->runtime()).collecting;
    ps->rateOverTime = 24;
    ps->startSpeed = 180;
    ps->startLifetime = 1.1f;
    ps->startSize = 16;
    ps->gravity = -160;
    ps->Play();
    p->particle = sparkle;
    return p;
}

Object* BuildCollectDetailPopup(Object* parent) {
    return BuildDetail(parent, PopupTypeName(PopupType::CollectDetailPopup))->object();
}

Object* BuildCollectPopup(Object* parent) {
    Image* panel = ImageAt(parent, PopupTypeName(PopupType::CollectPopup), "", Color::White(), {620, 1000});
    panel->rounded = kPanelRadius;
    SoftShadow(panel->object(), 0.22f, 10, 18);
    panel->object()->AddComponent<CanvasGroup>();
    auto* p = panel->object()->AddComponent<CollectPopup>();
    Runtime& rt = panel->runtime();
    const CountryType ct = GameContext::Of(rt).country.currCountryType();
    p->collectIcons = CollectTemplates::CategoryIcons(ct, false);
    p->grayCollectIcons = CollectTemplates::CategoryIcons(ct, true);

    // The title band in the stage's colour, its lower corners squared off by a white strip.
    Image* band = ImageAt(panel->object(), "TitleBand", "", ThemeBg(rt), {0, kBandHeight + kPanelRadius});
    band->rounded = kPanelRadius;
    band->raycastTarget = false;
    band->object()->rect().anchorMin = {0, 1};
    band->object()->rect().anchorMax = {1, 1};
    band->object()->rect().pivot = {0.5f, 1};
    Image* edge = ImageAt(panel->object(), "BandEdge", "", Color::White(), {0, kPanelRadius});
    edge->raycastTarget = false;
    edge->object()->rect().anchorMin = {0, 1};
    edge->object()->rect().anchorMax = {1, 1};
    edge->object()->rect().pivot = {0.5f, 1};
    edge->object()->rect().anchoredPosition = {0, -kBandHeight};
    Text* title = TextAt(band->object(), "Title", "", kTitleSize, Color::White(), {0, kBandHeight - 12});
    title->object()->rect().anchorMin = {0, 1};
    title->object()->rect().anchorMax = {1, 1};
    title->object()->rect().pivot = {0.5f, 1};
    title->object()->rect().sizeDelta = {-2 * kTitleSide, kBandHeight - 12};
    title->wrap = false;
    title->object()->rect().anchoredPosition = {0, -6};
    p->titleText = title;
    p->titleTextKey = "collectionTitle";
    p->titleImg = band;

    Image* cross = Circle(panel->object(), "CloseCross", Color(1, 1, 1, 0.25f), 72);
    cross->raycastTarget = true;
    cross->object()->rect().anchorMin = cross->object()->rect().anchorMax = {1, 1};
    cross->object()->rect().anchoredPosition = {-62, -kBandHeight / 2};
    Decor(cross->object(), "Icon", "art/icon_close.svg", Color::White(), {40, 40});
    cross->object()->AddComponent<Button>()->onClick.AddListener([p] { p->OnPressedClose(); });

    Object* view = Object::Create("Viewport", panel->object());
    view->rect().SetFixed({0.5f, 0.5f}, {560, 840}, {0, -64});
    view->AddComponent<RectMask>();
    // A see-through image so drags anywhere on the list reach the scroll area.
    view->AddComponent<Image>()->color = Color::Clear();
    Object* content = Object::Create("Content", view);
    content->rect().anchorMin = {0, 1};
    content->rect().anchorMax = {1, 1};
    content->rect().pivot = {0.5f, 1};
    content->rect().sizeDelta = {0, 0};
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    p->collectCellParent = content;

    // Darkens the list under an open category; a tap on it closes the category.
    Image* dim = ImageAt(panel->object(), "Dimming", "", Color::Clear(), {620, 1000});
    dim->rounded = kPanelRadius;
    dim->object()->AddComponent<Button>();
    p->dimming = dim;
    p->detailPopup = BuildDetail(panel->object(), "DetailPopup");
    return panel->object();
}

} // namespace

namespace CollectTemplates {
std::vector<std::string> CategoryIcons(CountryType ct, bool gray) {
    // The emblems, by what each category is about; Korean, Japanese and both Chinese catalogues
    // share one order of categories.
    const std::vector<std::string> names =
        ct == CountryType::English
            ? std::vector<std::string>{"animals",   "fruits",  "colours", "body",  "weather", "vegetables",
                                       "transport", "kitchen", "clothes", "birds", "sealife", "sweets",
                                       "music",     "jobs",    "sports",  "space", "bugs"}
            : std::vector<std::string>{"animals", "fruits",  "vegetables", "food",   "colours", "body",
                                       "nature",  "weather", "family",     "school", "home",    "transport",
                                       "jobs",    "sports",  "clothes",    "music"};
    std::vector<std::string> out;
    for (const std::string& n : names)
        out.push_back("art/collect/" + n + (gray ? "_gray.svg" : ".svg"));
    return out;
}
} // namespace CollectTemplates

void RegisterCollectTemplates(Resources& r) {
    r.Register(PopupTypeName(PopupType::CollectPopup), BuildCollectPopup);
    r.Register("CollectCell", BuildCollectCell);
    r.Register("CollectWord", BuildCollectWord);
    r.Register(PopupTypeName(PopupType::CollectDetailPopup), BuildCollectDetailPopup);
}
