#include "puzzle/InGameScreen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/CountryType.h"
#include "blocks/BlockTemplates.h"
#include "frame/SceneType.h"
#include "frame/TouchParticle.h"
#include "frame/UiBuild.h"
#include "gameui/GameUiTemplates.h"
#include "gameui/PopupLook.h"
#include "gameui/StagePicture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "puzzle/CollectEffect.h"
#include "puzzle/InGameController.h"
#include "puzzle/PuzzleTemplates.h"
#include "puzzle/SolvingArea.h"
#include "puzzle/StageClearPopup.h"
#include "result/ResultScene.h"

using namespace UiBuild;

namespace {
const Color kWhite = Color::White();
const Color kInk = Hex("5a3306");
// The top bar: its centre below the screen's top, and the coins' centre and how far their icon
// reaches left of it.
constexpr float kBarCentre = 75;
constexpr float kCoinsX = 232, kCoinsLeftReach = 127;
constexpr float kTitleGap = 10;

Object* BuildPlayingView(Object* root, InGameController* ctl) {
    Object* view = Object::Create("InGameView", root);
    view->rect().Stretch();
    ctl->inGameScene = view;

    // The level's title, in the top bar's middle: as wide as the room the coins leave on the right
    // leaves on both sides, shrinking to fit.
    const float titleWidth = 2 * (kCoinsX - kCoinsLeftReach - kTitleGap);
    ctl->stageText = TextAt(view, "StageText", "", 52, kWhite, {titleWidth, 90});
    ctl->stageText->object()->rect().SetFixed({0.5f, 1}, {titleWidth, 90}, {0, -kBarCentre});
    ctl->stageText->wrap = false;
    ctl->stageText->bestFit = true;
    ctl->stageText->minSize = 20;

    // The letters of the trace, above the grid.
    Text* trace = TextAt(view, "TraceText", "", 54, kWhite, {640, 80}, {0, 480});

    // The grid and the answer list below it.
    // The answer list draws first, so found blocks land on top of its cells.
    Object* answers = Object::Create("AnswerList", view);
    answers->rect().SetFixed({0.5f, 0.5f}, {720, 10}, {0, 0});
    Object* gridObj = Object::Create("SolvingArea", view);
    gridObj->rect().SetFixed({0.5f, 0.5f}, {720, 720}, {0, 0});
    auto* grid = gridObj->AddComponent<SolvingArea>();
    grid->showText = trace;
    grid->ansCellParent = answers;
    grid->ansCellParentTrs = answers;
    grid->letterBlockTemplates = PuzzleTemplates::LetterBlockNames();
    grid->answerRowTemplate = BlockTemplates::kAnswerRow;
    ctl->solvingArea = grid;
    grid->controller = ctl;

    if (Object* effect = view->runtime().resources.Instantiate("CollectEffect", view))
        grid->collectEffect = effect->GetComponent<CollectEffect>();

    // Bottom bar, pinned to the bottom edge and low enough for six rows of answers above it on a
    // 16:9 phone: collection, hint, reset, free coins. The captioned ones carry their icon on the left.
    Object* bottom = Object::Create("BottomBar", view);
    bottom->rect().SetFixed({0.5f, 0}, {720, 90}, {0, 58});
    const Vec2 square{104, 84}, wide{196, 84};
    // The icon close to the left end, the caption in the rest, a gap between them.
    auto captioned = [&](Image* b) {
        Object* icon = b->object()->Find("Icon");
        const float side = 36, left = -wide.x / 2 + 12, gap = 6, rightPad = 8;
        icon->rect().sizeDelta = {side, side};
        icon->rect().anchoredPosition = {left + side / 2, 0};
        const float from = left + side + gap, to = wide.x / 2 - rightPad;
        return TextAt(b->object(), "Caption", "", 30, kWhite, {to - from, 60}, {(from + to) / 2, 0});
    };
    Image* collect = IconButton(bottom, "CollectButton", "icon_collection.svg", square, {-296, 0},
                                [ctl] { ctl->OnPressedCollectButton(); });
    Image* hint = IconButton(bottom, "HintButton", "icon_hint.svg", wide, {-138, 0},
                             [ctl] { ctl->OnPressedHintButton(); });
    ctl->hintBtnText = captioned(hint);
    auto* hintAni = hint->object()->AddComponent<Animator>();
    PuzzleTemplates::AddHintButtonClips(*hintAni);
    grid->hintButtonAni = hintAni;
    // The reset button's resting place is (170, -40) in its holder: the grid puts it back there.
    Object* resetHolder = Object::Create("ResetHolder", bottom);
    resetHolder->rect().SetFixed({0.5f, 0.5f}, {10, 10}, {-128, 40});
    Image* reset = IconButton(resetHolder, "ResetButton", "icon_reset.svg", square, {170, -40},
                              [ctl] { ctl->OnResetButton(); });
    auto* resetAni = reset->object()->AddComponent<Animator>();
    PuzzleTemplates::AddResetButtonClips(*resetAni, "Icon");
    grid->resetButtonAni = resetAni;
    Image* freeCoin = IconButton(bottom, "FreeCoinButton", "icon_video.svg", wide, {254, 0},
                                 [ctl] { ctl->OnPressedShowAdButton(); });
    ctl->freeBtnText = captioned(freeCoin);
    ctl->freeBtn = freeCoin;
    // The reward as a badge on the button's corner.
    Image* badge =
        ImageAt(freeCoin->object(), "CostBadge", "", Hex("d0471e"), {78, 38}, {wide.x / 2 - 26, 44});
    badge->rounded = 19;
    badge->raycastTarget = false;
    ctl->adCostText = TextAt(badge->object(), "Cost", "", 26, kWhite, {72, 34});
    for (Image* b : {collect, hint, reset, freeCoin})
        ctl->coloringButtons.push_back(b);

    // The sparkle trail under the finger, over everything of the playing view.
    Object* trail = Object::Create("TouchParticle", view);
    trail->rect().SetFixed({0.5f, 0.5f}, {10, 10});
    auto* ps = trail->AddComponent<ParticleSystem>();
    ps->startColor = {1, 1, 1, 0.6f};
    ps->rateOverTime = 40;
    ps->startSize = 12;
    ps->startSpeed = 30;
    ps->startLifetime = 0.45f;
    grid->touchParticle = trail->AddComponent<TouchParticle>();
    return view;
}

// The result view: what was cleared, the reward and the way on. Its clip fires the coin, the
// stage-clear and the banner events at fixed points.
Object* BuildResultView(Object* root, InGameController* ctl) {
    Object* view = Object::Create("ResultView", root);
    view->rect().Stretch();
    auto* result = view->AddComponent<ResultScene>();
    ctl->resultScene = result;
    result->startNextLevel = [ctl = Ref<InGameController>(ctl)] {
        if (ctl) ctl->StartGame();
    };

    result->congratuelateWords = {"praiseGreat",     "praiseAwesome",   "praiseBrilliant",
                                  "praiseWonderful", "praiseExcellent", "praiseSuperb"};
    result->congratuelateText = TextAt(view, "Congratulate", "", 76, kWhite, {640, 110}, {0, 470});

    Object* prize = Object::Create("Prize", view);
    prize->rect().SetFixed({0.5f, 0.5f}, {520, 520}, {0, 150});
    const float radii[] = {520, 410, 300};
    for (int i = 0; i < 3; ++i) {
        Image* c =
            ImageAt(prize, "Circle" + std::to_string(i), "art/circle.svg", kWhite, {radii[i], radii[i]});
        c->raycastTarget = false;
        result->circles.push_back(c);
    }
    Image* burst = ImageAt(prize, "Burst", "art/result_burst.svg", {1, 1, 1, 0.15f}, {760, 760});
    burst->raycastTarget = false;
    Image* gift = ImageAt(prize, "GiftBox", "art/gift_box_0.svg", kWhite, {280, 280});
    gift->raycastTarget = false;
    gift->preserveAspect = true;
    result->giftBoxImg = gift;
    result->giftBoxSprites = {"art/gift_box_0.svg", "art/gift_box_1.svg", "art/gift_box_2.svg"};
    Object* sparkle = Object::Create("Particles", prize);
    sparkle->rect().SetFixed({0.5f, 0.5f}, {10, 10});
    auto* ps = sparkle->AddComponent<ParticleSystem>();
    ps->rateOverTime = 26;
    ps->startSpeed = 150;
    ps->startLifetime = 1.1f;
    ps->startSize = 20;
    ps->gravity = -90;
    result->ps = ps;

    result->nextLevelText = TextAt(view, "NextLevelText", "", 34, kWhite, {520, 50}, {0, -150});
    result->nextLevelValue = TextAt(view, "NextLevelValue", "", 72, kWhite, {520, 90}, {0, -215});
    result->rewardText = TextAt(view, "RewardText", "", 30, kWhite, {520, 44}, {0, -300});
    Image* pill = ImageAt(view, "CoinShadow", "", kWhite, {220, 76}, {0, -360});
    pill->rounded = 38;
    result->coinShadow = pill;
    Image* coin = ImageAt(pill->object(), "Coin", "art/icon_coin.svg", kWhite, {56, 56}, {-52, 0});
    coin->raycastTarget = false;
    result->clearCostText = TextAt(pill->object(), "ClearCost", "", 44, kWhite, {110, 60}, {30, 0});

    Button* next = RoundButton(
        view, "NextButton", "", kWhite, kWhite, {420, 110}, {0, -490},
        [result] { result->OnPressedNextButton(); }, 44);
    result->nextButton = next->targetGraphic.get() ? static_cast<Image*>(next->targetGraphic.get()) : nullptr;
    result->nextButtonText = next->object()->Find("Title")->GetComponent<Text>();
    Button* install = RoundButton(
        view, "InstallButton", "Quizlark", {0, 0, 0, 0.15f}, kWhite, {240, 64}, {0, -590},
        [result] { result->OnPressedInstallButton(); }, 28);
    result->installButton = install->object();

    // The two clips share their timing: the prize pops in, the reward is paid, then the stage news.
    auto* ani = view->AddComponent<Animator>();
    for (const char* name : {"LevelClear", "StageClear"}) {
        AnimClip clip;
        clip.name = name;
        clip.length = 1.4f;
        clip.tracks.push_back(
            Track("Prize", AnimTrack::Property::Scale, {{0, 0}, {0.35f, 1.12f}, {0.5f, 1}}));
        clip.tracks.push_back(
            Track("Congratulate", AnimTrack::Property::Scale, {{0, 0}, {0.25f, 1.15f}, {0.4f, 1}}));
        clip.tracks.push_back(
            Track("NextButton", AnimTrack::Property::Scale, {{0, 0}, {0.7f, 0}, {0.9f, 1.08f}, {1.0f, 1}}));
        clip.events = {
            {0.55f, "OnStartCoinAnimation"}, {0.8f, "OnStartStageClearEvent"}, {1.0f, "OnStartShowBanner"}};
        ani->AddState(clip);
    }
    ani->onEvent = [result](const std::string& e) {
        if (e == "OnStartCoinAnimation") result->OnStartCoinAnimation();
        if (e == "OnStartStageClearEvent") result->OnStartStageClearEvent();
        if (e == "OnStartShowBanner") result->OnStartShowBanner();
    };
    result->ani = ani;
    view->SetActive(false);
    return view;
}

Object* BuildInGame(Object*) {
    Object* root = CanvasRoot("Canvas");
    Image* bg = FullImage(root, "Background", Hex("ffb41d"));
    bg->raycastTarget = false;
    // The controller wakes after the builder returns, with every field set.
    auto* ctl = root->AddComponent<InGameController>();
    ctl->background = bg;
    BuildPlayingView(root, ctl);
    BuildResultView(root, ctl);
    // Back and the coins stay up over the result view too: the reward flies into these coins.
    Object* top = Object::Create("TopBar", root);
    top->rect().SetFixed({0.5f, 1}, {720, 130}, {0, -kBarCentre});
    Image* back =
        IconButton(top, "BackButton", "icon_back.svg", {96, 96}, {-300, 0}, [ctl] { ctl->OnBack(); });
    ctl->coloringButtons.push_back(back);
    BuildCoinArea(top, {kCoinsX, 0});
    return root;
}

// The stage-clear popup: ribbon title, the unlocked stage's picture, "unlock" and confetti.
Object* BuildStageClearPopup(Object* parent) {
    Object* o = Object::Create("StageClearPopup", parent);
    o->rect().Stretch();
    o->AddComponent<CanvasGroup>();
    auto* popup = o->AddComponent<StageClearPopup>();
    Image* tap = FullImage(o, "Tap", {0, 0, 0, 0});
    auto* skip = tap->object()->AddComponent<Button>();
    skip->onClick.AddListener([popup] { popup->OnPressedSkip(); });
    Object* card = Object::Create("Card", o);
    card->rect().SetFixed({0.5f, 0.5f}, {600, 760}, {0, 40});
    // The card stands on a panel of its own, so the result view does not show between its parts.
    Image* panel = ImageAt(card, "Panel", "", kWhite, {600, 760});
    panel->rounded = PopupLook::kPanelRadius;
    panel->raycastTarget = false;
    PopupLook::SoftShadow(panel->object(), 0.22f, 10, 18);
    for (int i = 0; i < 8; ++i) {
        float x = -250.f + 72.f * float(i), y = 330.f - 40.f * float(i % 3);
        Image* c =
            ImageAt(card, "Confetti" + std::to_string(i), "art/confetti.svg", kWhite, {30, 30}, {x, y});
        c->raycastTarget = false;
        popup->particles.push_back(c);
    }
    Image* stage = ImageAt(card, "Stage", "", kWhite, {420, 560}, {0, -20});
    stage->preserveAspect = true;
    stage->raycastTarget = false;
    popup->stageImg = stage;
    for (int s = 1; s <= 12; ++s)
        popup->stageSprite.push_back(StageCircleSprite(s - 1));
    Image* ribbon = ImageAt(card, "Ribbon", "art/ribbon_0.svg", kWhite, {560, 140}, {0, 300});
    ribbon->raycastTarget = false;
    popup->ribbonImg = ribbon;
    popup->ribbonSprite = {"art/ribbon_0.svg", "art/ribbon_1.svg", "art/ribbon_2.svg"};
    popup->stageText = TextAt(ribbon->object(), "StageText", "", 44, kWhite, {420, 70}, {0, 8});
    Image* unlockPill = ImageAt(card, "UnlockPill", "", kWhite, {360, 84}, {0, -330});
    PopupLook::SoftShadow(unlockPill->object(), 0.18f, 4, 10);
    unlockPill->rounded = 42;
    unlockPill->raycastTarget = false;
    popup->unlockText = TextAt(unlockPill->object(), "Unlock", "", 40, kInk, {320, 70});

    auto* ani = o->AddComponent<Animator>();
    AnimClip clip;
    clip.name = "StageClearPopup";
    clip.length = 0.9f;
    clip.tracks.push_back(Track("Card", AnimTrack::Property::Scale, {{0, 0.3f}, {0.25f, 1.08f}, {0.4f, 1}}));
    clip.tracks.push_back(
        Track("Card/Ribbon", AnimTrack::Property::ScaleX, {{0, 0}, {0.3f, 0}, {0.5f, 1.1f}, {0.6f, 1}}));
    clip.events = {{0.7f, "OnCanSkipEvent"}};
    ani->AddState(clip);
    ani->onEvent = [popup](const std::string& e) {
        if (e == "OnCanSkipEvent") popup->OnCanSkipEvent();
    };
    popup->ani = ani;
    return o;
}
} // namespace

void RegisterInGameScreen(Resources& r) {
    r.Register(SceneTypeName(SceneType::InGame), BuildInGame);
    r.Register("StageClearPopup", BuildStageClearPopup);
}
