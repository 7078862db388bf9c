#include "puzzle/PuzzleTemplates.h"

#include "frame/CountryManager.h"
#include "frame/GameColor.h"
#include "frame/UiBuild.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "puzzle/AnswerCell.h"
#include "puzzle/AnswerCellRoot.h"
#include "puzzle/ExampleBlock.h"

namespace {
using P = AnimTrack::Property;

// A short puff of sparkles in the theme's light colour each time the object is switched on, drawn
// at the grid's scale however small the landed block is.
struct ArrivalBurst : Component {
    Ref<ParticleSystem> ps;
    float burstTime = 0.12f;
    void OnEnable() override {
        if (!ps) return;
        if (Object* block = object()->parent()) {
            const float s = block->rect().localScale.x;
            if (s > 0) rect().localScale = {1 / s, 1 / s, 1};
        }
        ps->startColor = GameColor::GetCurrTheme().collecting;
        ps->Clear();
        ps->emissionEnabled = true;
        ps->Play();
        Invoke(
            [p = ps] {
                if (p) p->Stop();
            },
            burstTime);
    }
};

const std::string& LetterFont(CountryType ct) {
    CountryManager* countries = CountryManager::Instance();
    switch (ct) {
    case CountryType::Korean:
        return countries->koreanFont;
    case CountryType::Japanese:
        return countries->japanFont;
    case CountryType::SimpleChniese:
    case CountryType::TraditionalChniese:
        return countries->chinaFont;
    default:
        return countries->englishFont;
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
    body->raycastTarget = false;
    auto* shadow = body->object()->AddComponent<Shadow>();
    shadow->effectDistance = {0, -5};
    shadow->softness = 10;
    shadow->effectColor = GameColor::GetCurrTheme().boxDropShadow;

    Text* letter = UiBuild::TextAt(body->object(), "Letter", "", 55, Color::Black(), {80, 80});
    letter->font = LetterFont(ct);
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
    sparkle->SetActive(false);

    // The shake wags the square and its letter like a shaken head; the nod swells them once.
    ani->AddState({"Idle", 0, false, {{"Body", P::Rotation, {{0, 0}}}, {"Body", P::Scale, {{0, 1}}}}, {}});
    ani->AddState({"Shake",
                   0.42f,
                   false,
                   {{"Body",
                     P::Rotation,
                     {{0, 0}, {0.06f, 12}, {0.14f, -12}, {0.22f, 9}, {0.30f, -6}, {0.36f, 3}, {0.42f, 0}}}},
                   {{0.42f, "OnWrongEffectEnd"}}});
    ani->AddState(
        {"ScaleUpAndDown", 0.36f, false, {{"Body", P::Scale, {{0, 1}, {0.14f, 1.25f}, {0.36f, 1}}}}, {}});

    block->blockBG = body;
    block->textObj = letter;
    block->shadow = shadow;
    block->rayTouch = touch->object();
    block->particle = sparkle;
    block->ani = ani;
    block->letterSize = 0.55f;
    return root;
}

// An empty cell: a rounded square in the theme's box colour with its hidden letter.
Object* BuildAnswerCell(Object* parent) {
    Image* square = UiBuild::ImageAt(parent, "cell", "art/cell.svg", GameColor::GetCurrTheme().box, {65, 65});
    square->raycastTarget = false;
    Text* letter = UiBuild::TextAt(square->object(), "Letter", "", 45, Color::White(), {65, 65});
    letter->bestFit = false;
    letter->wrap = false;
    letter->richText = false;
    auto* cell = square->object()->AddComponent<AnswerCell>();
    cell->blockBG = square;
    cell->textObj = letter;
    return square->object();
}

Object* BuildAnswerRow(Object* parent) {
    Object* root = Object::Create("ansCell", parent);
    root->rect().SetFixed({0.5f, 0.5f}, {65, 65});
    auto* row = root->AddComponent<AnswerCellRoot>();
    row->space = 70;
    row->cellTemplate = PuzzleTemplates::kAnswerCell;
    return root;
}
} // namespace

namespace PuzzleTemplates {
std::string LetterBlockName(CountryType ct) { return std::string("ExampleBlock_") + CountryTypeName(ct); }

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
    animator.AddState({"Jumping",
                       0.9f,
                       true,
                       {{part, P::PosY, {{0, 0}, {0.18f, 16}, {0.36f, 0}, {0.9f, 0}}},
                        {part, P::Scale, {{0, 1}, {0.18f, 1.08f}, {0.36f, 0.95f}, {0.45f, 1}, {0.9f, 1}}}},
                       {}});
    animator.AddTransition({"", "Jumping", "isJumping", true});
    animator.AddTransition({"Jumping", "Idle", "isJumping", false});
}
} // namespace PuzzleTemplates

void RegisterPuzzleTemplates(Resources& resources) {
    for (CountryType ct : kContentLanguages)
        resources.Register(PuzzleTemplates::LetterBlockName(ct),
                           [ct](Object* parent) { return BuildLetterBlock(parent, ct); });
    resources.Register(PuzzleTemplates::kAnswerRow, BuildAnswerRow);
    resources.Register(PuzzleTemplates::kAnswerCell, BuildAnswerCell);
}
