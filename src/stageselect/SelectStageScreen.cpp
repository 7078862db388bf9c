#include "stageselect/SelectStageScreen.h"

#include "gameui/StagePicture.h"

#include <functional>
#include <string>

#include "frame/GameColor.h"
#include "frame/SceneType.h"
#include "frame/UiBuild.h"
#include "gameui/CoinArea.h"
#include "gameui/GameUiTemplates.h"
#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "stageselect/SelectStageController.h"
#include "stageselect/StageInfoView.h"
#include "stageselect/StageScrollView.h"

using namespace UiBuild;

namespace {
const Color kWhite = Color::White();
// The round buttons: a see-through white disc with a white icon, on every theme.
const Color kRoundFill{1, 1, 1, 0.24f};
// A round button's icon, as a share of the disc.
constexpr float kIconShare = 0.56f;

// The screen's layout in reference units (720 x 1280) from the middle of its parent unless said.
// The backdrop's soft rings of light: where, how big, how strong.
struct Glow {
    Vec2 pos;
    float side, alpha;
};
constexpr Glow kGlows[] = {{{-300, 560}, 520, 0.08f},
                           {{340, -560}, 620, 0.07f},
                           {{0, 40}, 520, 0.1f},
                           {{360, 300}, 160, 0.07f},
                           {{-330, -250}, 120, 0.08f}};
// One picture per stage; a longer stage list shows them again from the first.
constexpr float kCircleSide = 380;
// The strip's middle line: the circles sit kCircleDrop below it, and the strip takes touches a
// little beyond their edge.
constexpr float kStripY = 245;
constexpr float kCircleDrop = 200;
constexpr float kStripTouchMargin = 20;
// The strip's glide onto a circle, and the circles' scale when not selected.
constexpr float kStripSnapSeconds = 0.3f;
constexpr float kCircleRestingScale = 0.6f;
// The title block over the strip: the stage name, the "big" badge above it, the progress pill below.
constexpr Vec2 kInfoSize{720, 260};
constexpr float kInfoY = 395;
constexpr float kTitleFont = 68;
constexpr Vec2 kTitleSize{600, 96};
constexpr float kTitleY = 10;
constexpr Vec2 kBadgeSize{150, 52};
constexpr float kBadgeY = 82;
constexpr float kBadgeFont = 32;
constexpr Vec2 kBadgeTextSize{140, 48};
constexpr const char* kBadgeInk = "e05328";
constexpr Vec2 kProgressSize{210, 62};
constexpr float kProgressY = -72;
constexpr float kProgressFont = 40;
constexpr Vec2 kProgressTextSize{200, 60};
// The title and the badge cast a faint shadow down.
constexpr float kInfoShadowAlpha = 0.12f;
constexpr Vec2 kInfoShadow{0, -4};
// The start button and the two arrows share a line under the strip.
constexpr float kControlsY = -245;
constexpr Vec2 kStartSize{360, 124};
constexpr float kStartFont = 52;
constexpr Vec2 kStartShadow{0, -8};
constexpr float kArrowSide = 92;
constexpr float kArrowX = 268;
constexpr float kArrowShadowAlpha = 0.16f;
constexpr Vec2 kArrowShadow{0, -6};
// The row of round buttons, from the bottom edge: button side and the spacing of their centres.
constexpr Vec2 kRowSize{640, 130};
constexpr float kRowY = 150;
constexpr float kRowButtonSide = 112;
constexpr float kRowGap = 150;
// The top bar, from the top edge, with the coins at its right.
constexpr Vec2 kTopBarSize{720, 130};
constexpr float kTopBarY = -75;
constexpr Vec2 kCoinsAt{215, 0};

void AddShadow(Object* o, float alpha, Vec2 distance) {
    auto* sh = o->AddComponent<Shadow>();
    sh->effectColor = {0, 0, 0, alpha};
    sh->effectDistance = distance;
}

// A round button with a white icon on a see-through disc.
Image* RoundIconButton(Object* parent, const std::string& name, const char* icon, float side, Vec2 pos,
                       Color fill = kRoundFill) {
    // A plain disc rather than a circle sprite: its shadow then follows the round edge.
    Image* bg = ImageAt(parent, name, "", fill, {side, side}, pos);
    bg->rounded = side / 2;
    Image* ic = ImageAt(bg->object(), "Icon", std::string("art/") + icon, kWhite,
                        {side * kIconShare, side * kIconShare});
    ic->raycastTarget = false;
    ic->preserveAspect = true;
    return bg;
}

Button* Clickable(Image* bg, std::function<void()> onClick) {
    auto* b = bg->object()->AddComponent<Button>();
    b->targetGraphic = bg;
    b->onClick.AddListener(std::move(onClick));
    return b;
}

// One circle of the strip: the stage's picture, a lock over it, or the coming-soon face.
Object* BuildStageCircle(Object* parent) {
    // Stage circles take their stage's picture; the coming-soon one keeps this face, tinted.
    Image* c = ImageAt(parent, "StageCircle", "art/stage_circles/StageCircleSoon.svg", kWhite,
                       {kCircleSide, kCircleSide});
    c->preserveAspect = true; // the pictures carry their own ring and shadow
    Image* lock = ImageAt(c->object(), "Lock", "art/circle.svg", {0.08f, 0.03f, 0, 0.42f},
                          {kCircleSide * 0.96f, kCircleSide * 0.96f}, {0, kCircleSide * 0.01f});
    lock->raycastTarget = false;
    Image* lockDisc = ImageAt(lock->object(), "Disc", "", {1, 1, 1, 0.2f}, {150, 150});
    lockDisc->rounded = 75;
    lockDisc->raycastTarget = false;
    Image* padlock = ImageAt(lockDisc->object(), "Icon", "art/icon_lock.svg", kWhite, {96, 96});
    padlock->raycastTarget = false;
    Object* soon = Object::Create("CommingSoon", c->object());
    soon->rect().SetFixed({0.5f, 0.5f}, {kCircleSide, kCircleSide});
    Image* mark = ImageAt(soon, "Mark", "art/stage_coming_soon.svg", kWhite, {120, 120}, {0, 50});
    mark->raycastTarget = false;
    Image* labelPill = ImageAt(soon, "Pill", "", {0, 0, 0, 0.16f}, {270, 64}, {0, -72});
    labelPill->rounded = 32;
    labelPill->raycastTarget = false;
    Text* label = TextAt(labelPill->object(), "Text", "", 40, kWhite, {250, 60});
    label->bestFit = true;
    soon->SetActive(false);
    return c->object();
}

// The start button's idle beat: a soft pulse, over and over.
void AddIdlePulse(Animator& ani) {
    AnimClip clip;
    clip.name = "Idle";
    clip.length = 1.4f;
    clip.loop = true;
    clip.tracks.push_back(
        Track("", AnimTrack::Property::Scale, {{0, 1}, {0.35f, 1.07f}, {0.7f, 1}, {1.4f, 1}}));
    ani.AddState(clip);
    ani.defaultState = "Idle";
}

// The backdrop in the first stage's colour with soft rings of light behind everything, white on every
// theme; the strip clears to it.
Image* BuildBackdrop(Object* root, const StageTheme& first) {
    Image* bg = FullImage(root, "Background", first.bg);
    bg->raycastTarget = false;
    for (size_t i = 0; i < std::size(kGlows); ++i) {
        const Glow& glow = kGlows[i];
        Image* g = ImageAt(root, "Glow" + std::to_string(i), "art/circle.svg", {1, 1, 1, glow.alpha},
                           {glow.side, glow.side}, glow.pos);
        g->raycastTarget = false;
    }
    return bg;
}

// The strip: a horizontal scroll area across the screen; its content grows with the stage count.
StageScrollView* BuildStageStrip(Object* root, Image* backdrop) {
    Object* strip = Object::Create("StageScrollView", root);
    strip->rect().anchorMin = {0, 0.5f};
    strip->rect().anchorMax = {1, 0.5f};
    strip->rect().sizeDelta = {0, 0};
    strip->rect().anchoredPosition = {0, kStripY};
    Image* hit =
        ImageAt(strip, "HitArea", "", {1, 1, 1, 0}, {0, kCircleSide + kStripTouchMargin}, {0, -kCircleDrop});
    hit->object()->rect().anchorMin = {0, 0.5f};
    hit->object()->rect().anchorMax = {1, 0.5f};
    Object* content = Object::Create("Content", strip);
    content->rect().anchorMin = {0, 0.5f};
    content->rect().anchorMax = {1, 0.5f};
    content->rect().pivot = {0, 0.5f};
    content->rect().sizeDelta = {0, 0};
    auto* scroll = strip->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    scroll->inertia = false;       // the strip always settles by its own glide
    scroll->scrollSensitivity = 0; // and the wheel steps it a circle at a time
    auto* sv = strip->AddComponent<StageScrollView>();
    sv->snapTime = kStripSnapSeconds;
    sv->circleDefaultScaler = kCircleRestingScale;
    sv->content = content;
    sv->scrollRect = scroll;
    sv->cam = backdrop;
    for (int i = 0; i < kStagePictures; ++i)
        sv->stageImages.push_back(StageCircleSprite(i));
    scroll->onValueChanged.AddListener([sv](Vec2 v) { sv->OnValueChanged(v); });
    return sv;
}

// Title and progress over the strip, the badge above the title.
StageInfoView* BuildStageInfo(Object* root) {
    Object* info = Object::Create("StageInfoView", root);
    info->rect().SetFixed({0.5f, 0.5f}, kInfoSize, {0, kInfoY});
    auto* infoView = info->AddComponent<StageInfoView>();
    Text* title = TextAt(info, "StageName", "", kTitleFont, kWhite, kTitleSize, {0, kTitleY});
    AddShadow(title->object(), kInfoShadowAlpha, kInfoShadow);
    Image* badge = ImageAt(info, "BigBadge", "", kWhite, kBadgeSize, {0, kBadgeY});
    badge->rounded = kBadgeSize.y / 2;
    badge->raycastTarget = false;
    AddShadow(badge->object(), kInfoShadowAlpha, kInfoShadow);
    Text* big = TextAt(badge->object(), "BigText", "", kBadgeFont, Hex(kBadgeInk), kBadgeTextSize);
    big->bestFit = true;
    Image* pill = ImageAt(info, "ProgressPill", "", {0, 0, 0, 0.1f}, kProgressSize, {0, kProgressY});
    pill->rounded = kProgressSize.y / 2;
    pill->raycastTarget = false;
    Text* progress = TextAt(pill->object(), "StageProgress", "", kProgressFont, kWhite, kProgressTextSize);
    infoView->stageNameText = title;
    infoView->stageProgressText = progress;
    infoView->bigText = big;
    infoView->bigBadge = badge->object();
    return infoView;
}

// The start button with its idle pulse, between the arrows.
void BuildStartButton(Object* root, StageScrollView& sv, SelectStageController* ctl) {
    Button* start = RoundButton(
        root, "playButton", "", kWhite, kWhite, kStartSize, {0, kControlsY}, [ctl] { ctl->OnPressedStart(); },
        kStartFont);
    auto* startBg = static_cast<Image*>(start->targetGraphic.get());
    startBg->rounded = kStartSize.y / 2;
    if (auto* sh = start->object()->GetComponent<Shadow>()) sh->effectDistance = kStartShadow;
    auto* pulse = start->object()->AddComponent<Animator>();
    AddIdlePulse(*pulse);
    sv.startButton = startBg;
    sv.startText = start->object()->Find("Title")->GetComponent<Text>();
    sv.startBtnAni = pulse;
}

// The arrows either side of the start button, stepping the strip one stage.
void BuildStageArrows(Object* root, StageScrollView* sv, const StageTheme& first) {
    const Color fill = (*first.buttons)[0];
    Image* prev =
        RoundIconButton(root, "PrevStageButton", "icon_back.svg", kArrowSide, {-kArrowX, kControlsY}, fill);
    Clickable(prev, [sv] { sv->OnPressedNextButton(false); });
    Image* next =
        RoundIconButton(root, "NextStageButton", "icon_back.svg", kArrowSide, {kArrowX, kControlsY}, fill);
    next->object()->Find("Icon")->rect().localRotation = 180; // the back arrow, turned round
    Clickable(next, [sv] { sv->OnPressedNextButton(true); });
    for (Image* arrow : {prev, next}) {
        AddShadow(arrow->object(), kArrowShadowAlpha, kArrowShadow);
        sv->nextPrevButtons.push_back(arrow);
    }
}

// The sound switch: the "on" icon of its button, and the "off" icon over it while it is off.
Toggle* BuildSoundToggle(Object* row, SelectStageController* ctl, Vec2 pos) {
    Image* sound = RoundIconButton(row, "SoundToggle", "icon_sound_on.svg", kRowButtonSide, pos);
    const float icon = kRowButtonSide * kIconShare;
    Image* soundOff = ImageAt(sound->object(), "IconOff", "art/icon_sound_off.svg", kWhite, {icon, icon});
    soundOff->raycastTarget = false;
    soundOff->preserveAspect = true;
    auto* toggle = sound->object()->AddComponent<Toggle>();
    toggle->targetGraphic = sound;
    toggle->graphic = sound->object()->Find("Icon")->GetComponent<Image>();
    toggle->SetIsOn(true, false); // authored on: a stored "off" is a change and is applied
    soundOff->object()->SetActive(false);
    Ref<Object> offIcon = soundOff->object();
    toggle->onValueChanged.AddListener([offIcon](bool on) {
        if (offIcon) offIcon->SetActive(!on);
    });
    toggle->onValueChanged.AddListener([ctl](bool on) { ctl->OnPressedSoundOnOff(on); });
    return toggle;
}

// The row of round buttons: help, credits, collection, sound.
Toggle* BuildButtonRow(Object* root, SelectStageController* ctl) {
    Object* row = Object::Create("ButtonRow", root);
    row->rect().SetFixed({0.5f, 0}, kRowSize, {0, kRowY});
    const float side = kRowButtonSide, gap = kRowGap;
    Clickable(RoundIconButton(row, "HelpButton", "icon_help.svg", side, {-1.5f * gap, 0}),
              [ctl] { ctl->OnPressedHelp(); });
    Clickable(RoundIconButton(row, "CreditButton", "icon_credits.svg", side, {-0.5f * gap, 0}),
              [ctl] { ctl->OnPressedCredit(); });
    Clickable(RoundIconButton(row, "CollectButton", "icon_collection.svg", side, {0.5f * gap, 0}),
              [ctl] { ctl->OnPressedCollect(); });
    return BuildSoundToggle(row, ctl, {1.5f * gap, 0});
}

// The coins, top right.
CoinArea* BuildTopBar(Object* root) {
    Object* top = Object::Create("TopBar", root);
    top->rect().SetFixed({0.5f, 1}, kTopBarSize, {0, kTopBarY});
    return BuildCoinArea(top, kCoinsAt)->GetComponent<CoinArea>();
}

// The stage selection, its parts in drawing order; the controller and the strip are handed the parts
// they work with.
Object* BuildSelectStage(Object*) {
    Object* root = CanvasRoot(SceneTypeName(SceneType::SelectStage));
    const StageTheme first = GameColor::GetTheme(0);
    Image* backdrop = BuildBackdrop(root, first);
    auto* ctl = root->AddComponent<SelectStageController>();
    StageScrollView* sv = BuildStageStrip(root, backdrop);
    ctl->stageSV = sv;
    sv->stageInfoView = BuildStageInfo(root);
    BuildStartButton(root, *sv, ctl);
    BuildStageArrows(root, sv, first);
    ctl->toggle = BuildButtonRow(root, ctl);
    CoinArea* coins = BuildTopBar(root);
    ctl->coinArea = coins;
    sv->coinArea = coins;
    sv->controller = ctl;
    return root;
}
} // namespace

void RegisterSelectStageScreen(Resources& r) {
    r.Register(SceneTypeName(SceneType::SelectStage), BuildSelectStage);
    r.Register("StageCircle", BuildStageCircle);
}
