#include "stageselect/SelectStageScreen.h"

#include "gameui/StagePicture.h"

#include <functional>
#include <string>

#include "frame/GameColor.h"
#include "frame/SceneType.h"
#include "frame/UiBuild.h"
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
const Color kInk = Hex("5a3306");
// The round buttons: a see-through white disc with a white icon, on every theme.
const Color kRoundFill{1, 1, 1, 0.24f};
// One picture per stage; a longer stage list shows them again from the first.
constexpr float kCircleSide = 380;
// The strip's middle line: the circles sit 200 below it.
constexpr float kStripY = 245;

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
    Image* ic =
        ImageAt(bg->object(), "Icon", std::string("art/") + icon, kWhite, {side * 0.56f, side * 0.56f});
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

Object* BuildSelectStage(Object*) {
    Object* root = CanvasRoot(SceneTypeName(SceneType::SelectStage));
    const StageTheme first = GameColor::GetTheme(0);
    Image* bg = FullImage(root, "Background", first.bg);
    bg->raycastTarget = false;
    // Soft rings of light behind everything, white on every theme.
    const struct {
        Vec2 pos;
        float side, alpha;
    } glows[] = {{{-300, 560}, 520, 0.08f},
                 {{340, -560}, 620, 0.07f},
                 {{0, 40}, 520, 0.1f},
                 {{360, 300}, 160, 0.07f},
                 {{-330, -250}, 120, 0.08f}};
    for (size_t i = 0; i < std::size(glows); ++i) {
        Image* g = ImageAt(root, "Glow" + std::to_string(i), "art/circle.svg", {1, 1, 1, glows[i].alpha},
                           {glows[i].side, glows[i].side}, glows[i].pos);
        g->raycastTarget = false;
    }
    auto* ctl = root->AddComponent<SelectStageController>();

    // The strip: a horizontal scroll area across the screen; its content grows with the stage count.
    Object* strip = Object::Create("StageScrollView", root);
    strip->rect().anchorMin = {0, 0.5f};
    strip->rect().anchorMax = {1, 0.5f};
    strip->rect().sizeDelta = {0, 0};
    strip->rect().anchoredPosition = {0, kStripY};
    Image* hit = ImageAt(strip, "HitArea", "", {1, 1, 1, 0}, {0, kCircleSide + 20}, {0, -200});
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
    scroll->inertia = false; // the strip always settles by its own glide
    auto* sv = strip->AddComponent<StageScrollView>();
    sv->snapTime = 0.3f;
    sv->circleDefaultScaler = 0.6f;
    sv->content = content;
    sv->scrollRect = scroll;
    sv->cam = bg;
    for (int i = 0; i < kStagePictures; ++i)
        sv->stageImages.push_back(StageCircleSprite(i));
    scroll->onValueChanged.AddListener([sv](Vec2 v) { sv->OnValueChanged(v); });
    ctl->stageSV = sv;

    // Title and progress over the strip, the badge above the title.
    Object* info = Object::Create("StageInfoView", root);
    info->rect().SetFixed({0.5f, 0.5f}, {720, 260}, {0, 395});
    auto* infoView = info->AddComponent<StageInfoView>();
    Text* title = TextAt(info, "StageName", "", 68, kWhite, {600, 96}, {0, 10});
    AddShadow(title->object(), 0.12f, {0, -4});
    Image* badge = ImageAt(info, "BigBadge", "", kWhite, {150, 52}, {0, 82});
    badge->rounded = 26;
    badge->raycastTarget = false;
    AddShadow(badge->object(), 0.12f, {0, -4});
    Text* big = TextAt(badge->object(), "BigText", "", 32, Hex("e05328"), {140, 48});
    big->bestFit = true;
    Image* pill = ImageAt(info, "ProgressPill", "", {0, 0, 0, 0.1f}, {210, 62}, {0, -72});
    pill->rounded = 31;
    pill->raycastTarget = false;
    Text* progress = TextAt(pill->object(), "StageProgress", "", 40, kWhite, {200, 60});
    infoView->stageNameText = title;
    infoView->stageProgressText = progress;
    infoView->bigText = big;
    infoView->bigBadge = badge->object();
    sv->stageInfoView = infoView;

    // The start button with its idle pulse, between the arrows.
    Button* start = RoundButton(
        root, "playButton", "", kWhite, kWhite, {360, 124}, {0, -245}, [ctl] { ctl->OnPressedStart(); }, 52);
    auto* startBg = static_cast<Image*>(start->targetGraphic.get());
    startBg->rounded = 62;
    if (auto* sh = start->object()->GetComponent<Shadow>()) sh->effectDistance = {0, -8};
    auto* pulse = start->object()->AddComponent<Animator>();
    AddIdlePulse(*pulse);
    sv->startButton = startBg;
    sv->startText = start->object()->Find("Title")->GetComponent<Text>();
    sv->startBtnAni = pulse;
    Image* prev =
        RoundIconButton(root, "PrevStageButton", "icon_back.svg", 92, {-268, -245}, (*first.buttons)[0]);
    Clickable(prev, [sv] { sv->OnPressedNextButton(false); });
    Image* next =
        RoundIconButton(root, "NextStageButton", "icon_back.svg", 92, {268, -245}, (*first.buttons)[0]);
    next->object()->Find("Icon")->rect().localRotation = 180; // the back arrow, turned round
    Clickable(next, [sv] { sv->OnPressedNextButton(true); });
    for (Image* arrow : {prev, next}) {
        AddShadow(arrow->object(), 0.16f, {0, -6});
        sv->nextPrevButtons.push_back(arrow);
    }

    // The row of round buttons: help, credits, collection, sound.
    Object* row = Object::Create("ButtonRow", root);
    row->rect().SetFixed({0.5f, 0}, {640, 130}, {0, 150});
    const float side = 112, gap = 150;
    Clickable(RoundIconButton(row, "HelpButton", "icon_help.svg", side, {-1.5f * gap, 0}),
              [ctl] { ctl->OnPressedHelp(); });
    Clickable(RoundIconButton(row, "CreditButton", "icon_credits.svg", side, {-0.5f * gap, 0}),
              [ctl] { ctl->OnPressedCredit(); });
    Clickable(RoundIconButton(row, "CollectButton", "icon_collection.svg", side, {0.5f * gap, 0}),
              [ctl] { ctl->OnPressedCollect(); });
    Image* sound = RoundIconButton(row, "SoundToggle", "icon_sound_on.svg", side, {1.5f * gap, 0});
    Image* soundOff =
        ImageAt(sound->object(), "IconOff", "art/icon_sound_off.svg", kWhite, {side * 0.56f, side * 0.56f});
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
    ctl->toggle = toggle;

    // The coins, top right.
    Object* top = Object::Create("TopBar", root);
    top->rect().SetFixed({0.5f, 1}, {720, 130}, {0, -75});
    BuildCoinArea(top, {215, 0});
    return root;
}
} // namespace

void RegisterSelectStageScreen(Resources& r) {
    r.Register(SceneTypeName(SceneType::SelectStage), BuildSelectStage);
    r.Register("StageCircle", BuildStageCircle);
}
