/*
 * Builds in code the object trees for the letter blocks, the hint popup and the collection effect,
 * and adds clips to two buttons' animators. RegisterPuzzleTemplates stores the builders under
 * names, and each builder makes its objects under the given parent, then hands the parts to the
 * component that drives them. Animation tracks find their targets by object name, so a renamed
 * child needs the same change in its tracks.
 */
#include "puzzle/PuzzleTemplates.h"

#include "frame/CountryManager.h"
#include "frame/GameColor.h"
#include "frame/UiBuild.h"
#include "gameui/GameContext.h"
#include "gameui/PopupLook.h"
#include "gameui/PopupType.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "puzzle/CollectEffect.h"
#include "puzzle/ExampleBlock.h"
#include "puzzle/HintPopup.h"

using namespace UiBuild;

namespace {
using namespace PopupLook;
using P = AnimTrack::Property;

// A short puff of sparkles in the theme's light colour each time the object is switched on, drawn
// at the grid's scale however small the landed block is.
struct ArrivalBurst : Component {
    Ref<ParticleSystem> ps;
    float burstTime = 0.12f;
    void OnEnable() override {
        // The builder sets ps only after adding this component, so an enable that comes earlier
        // has nothing to play.
        if (!ps) return;
        if (Object* block = object()->parent()) {
            // Dividing by the block's scale cancels it: a block shrunk to 0.5 gives the sparkles a
            // scale of 2. A scale of zero is skipped to avoid the division.
            const float s = block->rect().localScale.x;
            if (s > 0) rect().localScale = {1 / s, 1 / s, 1};
        }
        ps->startColor = GameColor::GetCurrTheme(runtime()).collecting;
        // Particles left from an earlier burst are dropped before the new one starts.
        ps->Clear();
        ps->emissionEnabled = true;
        ps->Play();
        // The delayed call holds its own Ref and tests it, since the particle system may be gone
        // by then. At 180 particles a second, 0.12 seconds gives about 21.
        Invoke(
            [p = ps] {
                if (p) p->Stop();
            },
            burstTime);
    }
};

// The font is picked while the block is built, which is why each content language has a template
// of its own. Languages without a case take the English font.
const std::string& LetterFont(const CountryManager& countries, CountryType ct) {
    switch (ct) {
    case CountryType::Korean:
        return countries.koreanFont;
    case CountryType::Japanese:
        return countries.japanFont;
    case CountryType::SimpleChniese:
        return countries.chinaFont;
    case CountryType::TraditionalChniese:
        return countries.chinaTraditionalFont;
    default:
        return countries.englishFont;
    }
}

// A white rounded square with a soft shadow, its letter, a touch area and the landing sparkles. The
// block sizes every rectangle when it is laid out, so all are centred and square here.
Object* BuildLetterBlock(Object* parent, CountryType ct) {
    Object* root = Object::Create("Example", parent);
    root->rect().SetFixed({0.5f, 0.5f}, {100, 100});
    auto* block = root->AddComponent<ExampleBlock>();
    auto* ani = root->AddComponent<Animator>();

    Image* body = UiBuild::ImageAt(root, "Body", "art/block.svg", Color::White(), {100, 100});
    // The square lets the pointer through, so the touch image alone sets how much of the block
    // reacts.
    body->raycastTarget = false;
    auto* shadow = body->object()->AddComponent<Shadow>();
    shadow->effectDistance = {0, -5};
    shadow->softness = 10;
    shadow->effectColor = GameColor::GetCurrTheme(root->runtime()).boxDropShadow;

    Text* letter = UiBuild::TextAt(body->object(), "Letter", "", 55, Color::Black(), {80, 80});
    letter->font = LetterFont(GameContext::Of(root->runtime()).country, ct);
    // A block shows a single letter at a set size, so fitting, wrapping and markup are all off.
    letter->bestFit = false;
    letter->wrap = false;
    letter->richText = false;

    // Drawn see-through, but it is what the pointer hits; the grid shrinks it while tracing.
    Image* touch = UiBuild::ImageAt(root, "RayTouch", "", Color::Clear(), {100, 100});

    Object* sparkle = Object::Create("Particle", root);
    sparkle->rect().SetFixed({0.5f, 0.5f}, {100, 100});
    auto* ps = sparkle->AddComponent<ParticleSystem>();
    ps->emissionEnabled = false;
    ps->rateOverTime = 180;
    ps->startLifetime = 0.45f;
    ps->startSpeed = 260;
    ps->startSize = 16;
    auto* burst = sparkle->AddComponent<ArrivalBurst>();
    burst->ps = ps;
    // The burst plays from OnEnable, so the object rests switched off and is switched on for each
    // landing.
    sparkle->SetActive(false);

    // The shake wags the square and its letter like a shaken head; the nod swells them once.
    ani->AddState({"Idle", 0, false, {{"Body", P::Rotation, {{0, 0}}}, {"Body", P::Scale, {{0, 1}}}}, {}});
    // The event sits on the last key, when the square is upright again, so whatever answers it
    // starts from rest.
    ani->AddState({"Shake",
                   0.42f,
                   false,
                   {{"Body",
                     P::Rotation,
                     {{0, 0}, {0.06f, 12}, {0.14f, -12}, {0.22f, 9}, {0.30f, -6}, {0.36f, 3}, {0.42f, 0}}}},
                   {{0.42f, "OnWrongEffectEnd"}}});
    ani->AddState(
        {"ScaleUpAndDown", 0.36f, false, {{"Body", P::Scale, {{0, 1}, {0.14f, 1.25f}, {0.36f, 1}}}}, {}});

    // The component does not look its parts up here; they are handed over by reference, and a part
    // added to the block needs its own line.
    block->blockBG = body;
    block->textObj = letter;
    block->shadow = shadow;
    block->rayTouch = touch->object();
    block->particle = sparkle;
    block->ani = ani;
    block->letterSize = 0.55f;
    return root;
}

Object* BuildHintPopup(Object* parent) {
    auto* p = Panel<HintPopup>(parent, PopupType::HintPopup, {600, 580});
    BadgeTitle(p, "art/icon_hint.svg", "hintTitle");
    p->descText = Body(p->object(), "Desc", {520, 150}, {0, 40});
    // The callbacks keep a plain pointer to the popup. The buttons are children of the popup's
    // object, so they belong to the same tree.
    Button* buy = Pill(p->object(), "BuyButton", ThemeButton(p->runtime()), {440, 100}, {0, -110},
                       [p] { p->OnPressedBuyButton(); });
    Decor(buy->object(), "Coin", "art/icon_coin.svg", Color::White(), {52, 52}, {-150, 0});
    p->buyButton = ImageOf(buy);
    p->costText = LabelOf(buy);
    Button* no = Pill(p->object(), "NoButton", ThemeBg(p->runtime()), {440, 92}, {0, -224},
                      [p] { p->OnPressedNoButton(); });
    p->noButton = ImageOf(no);
    p->noText = LabelOf(no);
    return p->object();
}

// Over a found word: the glowing bar, a star ring, a star that flies to the collection icon and
// four sparkles; the icon shakes when the star lands.
Object* BuildCollectEffect(Object* parent) {
    Object* root = Object::Create("CollectEffect", parent);
    root->rect().SetFixed({0.5f, 0.5f}, {720, 100});
    auto* fx = root->AddComponent<CollectEffect>();

    Image* bar = ImageAt(root, "OutLine", "art/collect_glow.svg", Color::White(), {100, 100});
    bar->raycastTarget = false;
    // The bar has no track in the clip below, so its size and visibility are left to the
    // component. The stars and the badge also start at scale zero, but the clip opens them.
    bar->object()->rect().localScale = {0, 0, 0};
    bar->object()->SetActive(false);
    fx->outLine = bar;
    fx->outLineImgTrs = bar->object();

    Image* ring = Decor(root, "StarOutline", "art/collect_star_ring.svg", Color::White(), {190, 190});
    ring->object()->rect().localScale = {0, 0, 0};
    fx->starOutline = ring->object();
    // The ring, the four sparkles and the star are gathered in this list so they can be coloured
    // together; the bar and the badge stay out of it.
    fx->colorImg.push_back(ring);
    const Vec2 sparkles[] = {{-150, 58}, {-60, 74}, {70, 70}, {160, 54}};
    for (int i = 0; i < 4; ++i) {
        Image* s = Decor(root, "Sparkle" + std::to_string(i), "art/sparkle.svg", Color::White(), {46, 46},
                         sparkles[i]);
        s->object()->rect().localScale = {0, 0, 0};
        fx->colorImg.push_back(s);
    }
    Image* star = Decor(root, "Star", "art/icon_star.svg", Color::White(), {84, 84});
    star->object()->rect().localScale = {0, 0, 0};
    fx->starTrs = star->object();
    fx->colorImg.push_back(star);

    // The icon is two objects deep because two animators work on it: its own turns and swells the
    // outer object, while the effect's clip scales the badge inside. On a single object both would
    // write the same scale.
    Object* icon = Object::Create("CollectIcon", root);
    icon->rect().SetFixed({0.5f, 0.5f}, {100, 100}, {CollectEffect::kIconRest.x, CollectEffect::kIconRest.y});
    Image* badge = Circle(icon, "Badge", Color::White(), 96);
    badge->object()->rect().localScale = {0, 0, 0};
    SoftShadow(badge->object(), 0.18f, 4, 8);
    Decor(badge->object(), "Icon", "art/icon_collection.svg", ThemeBg(root->runtime()), {58, 58});
    auto* iconAni = icon->AddComponent<Animator>();
    using P = AnimTrack::Property;
    AnimClip shake;
    shake.name = "CollectIcon";
    shake.length = 0.5f;
    // The empty path means the animator's own object. Each swing is smaller than the last and the
    // final keys return to rotation 0 and scale 1, so the icon is left straight.
    shake.tracks.push_back(
        Track("", P::Rotation,
              {{0, 0}, {0.07f, 16}, {0.16f, -14}, {0.25f, 10}, {0.34f, -6}, {0.42f, 3}, {0.5f, 0}}));
    shake.tracks.push_back(Track("", P::Scale, {{0, 1}, {0.1f, 1.25f}, {0.3f, 0.95f}, {0.5f, 1}}));
    iconAni->AddState(shake);
    fx->collectIconAni = iconAni;

    // The stars pop out of the word, one flies up and over to the icon, the icon takes it and
    // shakes, then everything folds away.
    auto* ani = root->AddComponent<Animator>();
    AnimClip clip;
    clip.name = "CollectEffect";
    clip.length = 1.5f;
    clip.tracks.push_back(Track("StarOutline", P::Scale, {{0, 0}, {0.18f, 1.2f}, {0.32f, 0}}));
    clip.tracks.push_back(Track("StarOutline", P::Rotation, {{0, 0}, {0.32f, 40}}));
    // Start delays of the four sparkles, uneven so that they do not pop together.
    const float pops[] = {0.04f, 0.1f, 0.07f, 0.13f};
    for (int i = 0; i < 4; ++i) {
        const float t = pops[i];
        // With a delay of 0.04 a sparkle stays hidden until then, peaks at 0.16, shrinks to 0.8 at
        // 0.30 and is gone at 0.46. The latest one, at 0.13, is gone at 0.55.
        clip.tracks.push_back(Track("Sparkle" + std::to_string(i), P::Scale,
                                    {{0, 0}, {t, 0}, {t + 0.12f, 1.2f}, {t + 0.26f, 0.8f}, {t + 0.42f, 0}}));
    }
    clip.tracks.push_back(
        Track("Star", P::Scale, {{0, 0}, {0.16f, 1.3f}, {0.3f, 1}, {0.62f, 0.6f}, {0.7f, 0}}));
    // The star holds its column until 0.3 while it pops, then crosses to the icon by 0.66. The
    // height track rises to 90 on the way and falls back to 0, which bends the path into an arc.
    clip.tracks.push_back(Track("Star", P::PosX, {{0, 0}, {0.3f, 0}, {0.66f, CollectEffect::kIconRest.x}}));
    clip.tracks.push_back(Track("Star", P::PosY, {{0, 0}, {0.3f, 30}, {0.48f, 90}, {0.66f, 0}}));
    clip.tracks.push_back(Track("Star", P::Rotation, {{0, 0}, {0.66f, -180}}));
    // The badge is at full size by 0.46, ahead of the star at 0.66. The icon's half-second shake
    // then ends at 1.16, before the badge starts to fold at 1.3. Longer flights or shakes must
    // keep this order.
    clip.tracks.push_back(Track("CollectIcon/Badge", P::Scale,
                                {{0, 0}, {0.2f, 0}, {0.36f, 1.1f}, {0.46f, 1}, {1.3f, 1}, {1.5f, 0}}));
    // The time has to match the last key of the star's position tracks, or the icon shakes before
    // or after the landing.
    clip.events = {{0.66f, "OnShakeCollectIcon"}};
    ani->AddState(clip);
    ani->onEvent = [fx](const std::string& e) {
        if (e == "OnShakeCollectIcon") fx->OnShakeCollectIcon();
    };
    // Left disabled so that the clip does not run as soon as the effect is built; the component
    // gets the animator to start it.
    ani->SetEnabled(false);
    fx->collectAni = ani;
    return root;
}
} // namespace

namespace PuzzleTemplates {
std::string LetterBlockName(CountryType ct) { return std::string("ExampleBlock_") + CountryTypeName(ct); }

// SolvingArea::Awake picks from this list by the language's value minus one, so the order of
// kContentLanguages matters here.
std::vector<std::string> LetterBlockNames() {
    std::vector<std::string> names;
    for (CountryType ct : kContentLanguages)
        names.push_back(LetterBlockName(ct));
    return names;
}

void AddHintButtonClips(Animator& animator) {
    animator.AddState(
        {"Rotate10",
         0.6f,
         false,
         {{"", P::Rotation, {{0, 0}, {0.1f, 10}, {0.25f, -10}, {0.4f, 8}, {0.5f, -4}, {0.6f, 0}}}},
         {}});
}

void AddResetButtonClips(Animator& animator, const std::string& part) {
    // The part hops inside the button, so the button itself stays where the screen put it.
    animator.AddState({"Idle", 0, false, {{part, P::PosY, {{0, 0}}}, {part, P::Scale, {{0, 1}}}}, {}});
    // The hop is over at 0.36 and the scale settles at 0.45, leaving the rest of the 0.9 seconds
    // still as a pause between hops.
    animator.AddState({"Jumping",
                       0.9f,
                       true,
                       {{part, P::PosY, {{0, 0}, {0.18f, 16}, {0.36f, 0}, {0.9f, 0}}},
                        {part, P::Scale, {{0, 1}, {0.18f, 1.08f}, {0.36f, 0.95f}, {0.45f, 1}, {0.9f, 1}}}},
                       {}});
    // Setting isJumping starts the hop, and clearing it leads back to Idle, whose single keys put
    // the part at height 0 and scale 1 even when it was stopped in mid-air.
    animator.AddTransition({"", "Jumping", "isJumping", true});
    animator.AddTransition({"Jumping", "Idle", "isJumping", false});
}
} // namespace PuzzleTemplates

void RegisterPuzzleTemplates(Resources& resources) {
    // The language is captured by value because the builder runs after this loop has moved on.
    for (CountryType ct : kContentLanguages)
        resources.Register(PuzzleTemplates::LetterBlockName(ct),
                           [ct](Object* parent) { return BuildLetterBlock(parent, ct); });
    resources.Register(PopupTypeName(PopupType::HintPopup), BuildHintPopup);
    resources.Register("CollectEffect", BuildCollectEffect);
}
