#include "levelselect/SelectLevelScreen.h"

#include <algorithm>
#include <string>

#include "frame/GameColor.h"
#include "frame/SceneType.h"
#include "frame/UiBuild.h"
#include "gameui/CoinArea.h"
#include "gameui/GameUiTemplates.h"
#include "levelselect/Brimvale.h"
#include "levelselect/SelectLevelController.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListCulling.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

using namespace UiBuild;

namespace {
const Color kWhite = Color::White();
// How far the sky, the backdrop and the ground reach below the tower's bottom edge.
constexpr float kBelowEdge = 40;
// The ground reaches further: on notched screens the scroll view stands above the home bar.
constexpr float kGroundBelow = 100;
// The header, from the screen's top: the bar with back and the coins, where the tower is clipped,
// then the stage's title on a pill of its own below it (between back and the coins it had no room
// on tall screens); the tower passes behind the pill.
constexpr float kBarCentre = 75, kBarHeight = 130;
constexpr float kTitleCentre = 180, kTitleHeight = 64, kTitleSide = 40;
constexpr float kHeaderBottom = kBarCentre + kBarHeight / 2;
// The tower stands this much above the screen's top (its anchored position).
constexpr float kTowerLift = 10;
// The width of the column's foot and of the phone's screen.
constexpr float kColumnWidth = 720;

Image* Decor(Object* parent, const std::string& name, const std::string& sprite, Color color, Vec2 size,
             Vec2 pos = {}, Vec2 anchor = {0.5f, 0.5f}) {
    Image* img = ImageAt(parent, name, sprite, color, size, pos, anchor);
    img->raycastTarget = false;
    return img;
}

// A clouds' place in the sky (screen units from the centre) and its picture.
struct CloudSpot {
    const char* sprite;
    Vec2 size;
    Vec2 pos;
};
// Clouds left of the middle drift right, the others left; the order is the order they set off in.
const CloudSpot kClouds[] = {
    {"art/level/cloud_0.svg", {250, 112}, {-120, 360}}, // below the title row
    {"art/level/cloud_1.svg", {180, 84}, {160, 210}},
    {"art/level/cloud_1.svg", {150, 70}, {-240, -20}},
    {"art/level/cloud_0.svg", {210, 94}, {60, -300}},
};

// One level: a pill on the tower with its caption, the padlock of a locked level and the bobbing
// marker of the level to play next.
Object* BuildLevelButton(Object* parent) {
    Image* bg = ImageAt(parent, "LevelButton", "", Color::White(), {196, 68});
    const StageTheme theme = GameColor::GetCurrTheme(bg->runtime());
    bg->color = (*theme.lvButtons)[0];
    bg->rounded = 34;
    auto* sh = bg->object()->AddComponent<Shadow>();
    sh->effectColor = {0, 0, 0, 0.16f};
    sh->effectDistance = {0, -5};
    sh->softness = 4;
    auto* lb = bg->object()->AddComponent<LevelButton>();
    lb->buttonBg = bg;
    Text* t = TextAt(bg->object(), "LevelText", "", 30, kWhite, {150, 54});
    t->bestFit = true;
    lb->levelText = t;
    Image* lock =
        Decor(bg->object(), "Lock", "art/icon_lock.svg", theme.lvButtonDisableText, {28, 28}, {-72, 1});
    lb->lockIcon = lock->object();
    Object* start = Object::Create("StartIcon", bg->object());
    start->rect().SetFixed({0.5f, 0.5f}, {60, 60}, {102, 30});
    Image* disc = Decor(start, "Disc", "art/circle.svg", kWhite, {60, 60});
    disc->object()->AddComponent<Shadow>()->effectColor = {0, 0, 0, 0.14f};
    Decor(start, "Star", "art/icon_star.svg", (*theme.buttons)[1], {38, 38}, {0, 1});
    lb->startIcon = start;
    auto* b = bg->object()->AddComponent<Button>();
    b->targetGraphic = bg;
    // A locked level keeps its own colours: the disabled state is shown by them, not by a tint.
    b->colors.disabledColor = kWhite;
    b->onClick.AddListener([lb] { lb->OnPressedLevelButton(); });
    lb->lvButton = b;
    return bg->object();
}

// The caption beside the tower; played levels keep this colour.
Object* BuildLevelLabel(Object* parent) {
    Text* t = TextAt(parent, "LevelLabel", "", 26, {1, 1, 1, 1}, {150, 44}, {}, TextAnchor::MiddleRight);
    t->bestFit = true;
    t->minSize = 16;
    return t->object();
}

// The tower of stage `number`: sky, backdrop and clouds stay put; the column, its buttons and labels
// scroll, with the stage's building on top.
Object* BuildTower(Object* parent, int number) {
    Object* root = Object::Create("Stage" + std::to_string(number) + "_new", parent);
    root->rect().Stretch();
    auto* tower = root->AddComponent<Brimvale>();

    // Sky and backdrop reach below the screen's edge: the tower sits a little above it. The sky
    // stretches with the screen (wide ones too), as high as the tower and half the reach lower.
    Image* sky = FullImage(root, "GradientBg", kWhite, "art/level/sky_fade.svg");
    sky->rect().Stretch(0, -kBelowEdge / 2, 0, kBelowEdge / 2);
    sky->raycastTarget = false;
    tower->gradinetBg = sky;
    // The hills take the stage's colour: white ones would wash out the level labels in front of them.
    Image* backdrop =
        Decor(root, "Backdrop", "art/level/backdrop.svg", GameColor::GetCurrTheme(root->runtime()).bg,
              {1100, 800}, {0, -kBelowEdge}, {0.5f, 0});
    backdrop->rect().pivot = {0.5f, 0};
    tower->bgImgTrs = backdrop->object();

    Object* cloudLayer = Object::Create("Clouds", root);
    cloudLayer->rect().Stretch();
    for (size_t k = 0; k < std::size(kClouds); ++k) {
        const CloudSpot& s = kClouds[k];
        Image* c = Decor(cloudLayer, "Cloud" + std::to_string(k), s.sprite, kWhite, s.size, s.pos);
        tower->clouds.push_back(c->object()->AddComponent<Cloud>());
    }

    // The tower scrolls under the header, not behind it: clipped at the header's lower edge, which
    // stays put when a notched screen lifts the scroll view.
    Object* mask = Object::Create("TowerMask", root);
    mask->rect().Stretch(0, -kGroundBelow, 0, kHeaderBottom + kTowerLift);
    mask->AddComponent<RectMask>();
    // The view itself still spans the tower's whole rectangle at anchored position (0, 0), which the
    // safe area lifts: its pivot lies below it, at the mask's lower edge.
    Object* view = Object::Create("LevelScrollView", mask);
    const float maskTop = kHeaderBottom + kTowerLift;
    view->rect().Stretch();
    view->rect().sizeDelta.y = maskTop - kGroundBelow;
    view->rect().pivot.y = -kGroundBelow / (maskTop - kGroundBelow);
    // An invisible surface, so a drag from the open sky scrolls too.
    Image* surface = view->AddComponent<Image>();
    surface->color = Color::Clear();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    Object* content = Object::Create("Content", view);
    content->rect().anchorMin = {0, 0};
    content->rect().anchorMax = {1, 0};
    content->rect().pivot = {0.5f, 0};
    content->rect().sizeDelta = {0, 1280};
    scroll->content = content;
    tower->levelScrollContent = content;

    Object* column = Object::Create("Tower", content);
    column->rect().Stretch();
    tower->towerRoot = column;
    Image* ground = Decor(column, "Ground", "art/level/tower_ground.svg", kWhite,
                          {kColumnWidth, tower->groundHeight + kGroundBelow}, {0, -kGroundBelow}, {0.5f, 0});
    ground->rect().pivot = {0.5f, 0};
    // On screens wider than the column the near hills go on to both edges.
    for (float side : {0.f, 1.f}) {
        Image* g = Decor(column, side == 0 ? "GroundLeft" : "GroundRight", "art/level/ground_side.svg",
                         kWhite, {0, tower->groundHeight + kGroundBelow}, {0, -kGroundBelow}, {side, 0});
        g->rect().anchorMin = {side * 0.5f, 0};
        g->rect().anchorMax = {0.5f + side * 0.5f, 0};
        g->rect().pivot = {side, 0};
        // From the screen's edge to the column's: nothing on a screen the column fills.
        g->rect().sizeDelta.x = -kColumnWidth / 2;
    }
    tower->crownSprite = "art/Stages/Stage" + std::to_string(number) + "_top.svg";

    Object* labels = Object::Create("LevelTextRoot", content);
    labels->rect().SetFixed({0.5f, 0}, {0, 0}, {-236, tower->groundHeight});
    tower->levelTextRoot = labels;
    Object* buttons = Object::Create("ButtonRoot", content);
    buttons->rect().SetFixed({0.5f, 0}, {0, 0}, {0, tower->groundHeight});
    // A tall stage has thousands of levels, a screenful of them in view.
    labels->AddComponent<ListCulling>();
    buttons->AddComponent<ListCulling>();

    // A soft shade under the top bar, over the scrolling tower.
    Object* top = Object::Create("Top", root);
    top->rect().Stretch();
    Image* shade = Decor(top, "Shade", "art/level/top_shade.svg", GameColor::GetCurrTheme(root->runtime()).bg,
                         {720, 250});
    shade->rect().anchorMin = {0, 1};
    shade->rect().anchorMax = {1, 1};
    shade->rect().pivot = {0.5f, 1};
    shade->rect().sizeDelta = {0, 250};
    shade->rect().anchoredPosition = {0, 0};
    return root;
}

Object* BuildSelectLevel(Object*) {
    Object* root = CanvasRoot(SceneTypeName(SceneType::SelectLevel));
    // Tall screens match the height; narrow ones blend toward the width when the screen starts.
    root->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1;
    auto* ctl = root->AddComponent<SelectLevelController>();
    Image* bg = FullImage(root, "Background", GameColor::GetCurrTheme(root->runtime()).bg);
    bg->raycastTarget = false;
    ctl->background = bg;
    Object* canvas = Object::Create("Canvas", root);
    canvas->rect().Stretch();
    ctl->canvas = canvas;

    // The bar spans the screen's width: back at the left edge, coins at the right.
    Object* top = Object::Create("TopBar", root);
    top->rect().anchorMin = {0, 1};
    top->rect().anchorMax = {1, 1};
    top->rect().sizeDelta = {0, kBarHeight};
    top->rect().anchoredPosition = {0, -kBarCentre};
    Image* back = IconButton(top, "BackButton", "icon_back.svg", {96, 96}, {60, 0}, [ctl] { ctl->OnBack(); });
    back->rect().anchorMin = back->rect().anchorMax = {0, 0.5f};
    ctl->coloringButtons.push_back(back);
    Image* pill =
        ImageAt(root, "TitlePill", "", GameColor::GetCurrTheme(root->runtime()).bg, {0, kTitleHeight});
    pill->rounded = kTitleHeight / 2;
    pill->raycastTarget = false;
    pill->rect().anchorMin = pill->rect().anchorMax = {0.5f, 1};
    pill->rect().anchoredPosition = {0, -kTitleCentre};
    auto* pillShadow = pill->object()->AddComponent<Shadow>();
    pillShadow->effectColor = {0, 0, 0, 0.16f};
    pillShadow->effectDistance = {0, -4};
    ctl->coloringButtons.push_back(pill);
    ctl->titlePill = pill;
    Text* title = TextAt(root, "StageText", "", 44, kWhite, {0, kTitleHeight});
    title->rect().anchorMin = {0, 1};
    title->rect().anchorMax = {1, 1};
    title->rect().sizeDelta = {-2 * kTitleSide, kTitleHeight};
    title->rect().anchoredPosition = {0, -kTitleCentre};
    title->wrap = false;
    title->object()->AddComponent<Shadow>()->effectColor = {0, 0, 0, 0.12f};
    ctl->stageText = title;
    Object* coins = BuildCoinArea(top, {});
    coins->rect().anchorMin = coins->rect().anchorMax = {1, 0.5f};
    coins->rect().anchoredPosition = {-145, 0};
    ctl->coinArea = coins->GetComponent<CoinArea>();
    return root;
}
} // namespace

void RegisterSelectLevelScreen(Resources& r) {
    r.Register(SceneTypeName(SceneType::SelectLevel), BuildSelectLevel);
    r.Register("LevelButton", BuildLevelButton);
    r.Register("LevelLabel", BuildLevelLabel);
    for (int n = 1; n <= kStageTowerCount; ++n)
        r.Register(SelectLevelController::TowerTemplate(n - 1),
                   [n](Object* parent) { return BuildTower(parent, n); });
}
