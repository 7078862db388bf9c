/*
 * Builds the object trees of the splash and loading screens in code and registers both builders
 * under their scene names. Each builder makes a canvas root, puts the images under it, attaches
 * the component that runs the screen and fills in that component's references. The logo starts
 * without a sprite, since the language is settled only when the screen runs; both screens get the
 * same list of sprites to pick from.
 */
#include "frame/StartScreens.h"

#include "base/CountryType.h"
#include "frame/CheckCountry.h"
#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "frame/Loading.h"
#include "frame/SceneType.h"
#include "frame/SoundManager.h"
#include "frame/Splash.h"
#include "frame/UiBuild.h"
#include "platform/anim/TweenManager.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace UiBuild;

namespace {
// Orange theme, the first screens' colours.
const Color kBg = Hex("ffb41d");
const Color kButton = Hex("e77300");
const Color kDark = Hex("5a3306");

std::vector<std::string> LogoSprites() {
    std::vector<std::string> s;
    // ShowLogoSprite picks by CountryType value minus one, so kContentLanguages has to run in enum
    // order from value 1, without gaps.
    for (CountryType ct : kContentLanguages)
        s.push_back(std::string("art/logo_") + CountryTypeName(ct) + ".svg");
    return s;
}

Object* BuildSplash(Object*) {
    Object* root = CanvasRoot(SceneTypeName(SceneType::Splash));
    Image* bg = ImageAt(root, "Background", "art/background.svg", Color::White(), {720, 1280});
    bg->raycastTarget = false;
    // Clear until it has its sprite: an image with none draws a plain fill.
    Image* logo = ImageAt(root, "Logo", "", Color(1, 1, 1, 0), {396, 198}, {0, 250});
    logo->raycastTarget = false;

    // The chooser: a card with a title and two choices.
    Image* card =
        ImageAt(root, "CheckCountry", "art/chooser_panel.svg", Color::White(), {560, 520}, {0, -200});
    auto* chooser = card->object()->AddComponent<CheckCountry>();
    Object* c = card->object();
    chooser->titleText = TextAt(c, "Title", "", 38, kDark, {480, 90}, {0, 150});
    // Created ahead of the buttons because their press handlers capture this pointer; it sits on
    // the root above them, so it belongs to the same screen.
    auto* splash = root->AddComponent<Splash>();
    Button* english =
        RoundButton(c, "EnglishButton", "", kButton, Color::White(), {440, 110}, {0, 25},
                    [splash] { splash->OnPressedCountry(static_cast<int>(CountryType::English)); });
    // The label is found by its child name "Title", so that name must match what RoundButton
    // creates. It starts empty because InitCheckCountry fills in the wording.
    chooser->englishText = english->object()->Find("Title")->GetComponent<Text>();
    Button* korean =
        RoundButton(c, "KoreanButton", "", Hex("e05328"), Color::White(), {440, 110}, {0, -125},
                    [splash] { splash->OnPressedCountry(static_cast<int>(CountryType::Korean)); });
    chooser->korObj = korean->object();
    chooser->koreanText = korean->object()->Find("Title")->GetComponent<Text>();
    // Shares the Korean button's offset of {0, -125}, which works because InitCheckCountry leaves
    // only one of the two active.
    Button* japanese =
        RoundButton(c, "JapaneseButton", "", Hex("e05328"), Color::White(), {440, 110}, {0, -125},
                    [splash] { splash->OnPressedCountry(static_cast<int>(CountryType::Japanese)); });
    chooser->japObj = japanese->object();
    chooser->japanText = japanese->object()->Find("Title")->GetComponent<Text>();

    splash->bgImage = bg;
    splash->logoImage = logo;
    splash->checkCountry = chooser;
    splash->splash = LogoSprites();
    splash->scaler = root->GetComponent<CanvasScaler>();
    return root;
}

// Three blocks that hop one after another while the next screen loads.
struct LoadingDots : Component {
    std::vector<Ref<Object>> dots;
    void Start() override {
        for (size_t i = 0; i < dots.size(); ++i) {
            // The resting height is read here, so the dots must be placed before Start: from -220
            // each moves to -194 and back without end. Delays of 0, 0.14 and 0.28 seconds set the
            // three hopping in turn.
            float y = dots[i]->rect().anchoredPosition.y;
            runtime()
                .tweens->LocalMoveY(dots[i].get(), y + 26, 0.32f)
                .SetEase(Ease::OutQuad)
                .SetLoops(-1, LoopType::Yoyo)
                .SetDelay(0.14f * float(i));
        }
    }
};

Object* BuildLoading(Object*) {
    Object* root = CanvasRoot(SceneTypeName(SceneType::Loading));
    Image* bg = ImageAt(root, "Background", "art/background_loading.svg", Color::White(), {720, 1280});
    Image* logo =
        ImageAt(root, "Logo", "", Color(1, 1, 1, 0), {396, 198}, {0, 120}); // clear until it has its sprite
    // Three hopping blocks under the logo while the next screen loads.
    auto* hop = root->AddComponent<LoadingDots>();
    for (int i = 0; i < 3; ++i) {
        // x comes out as -60, 0 and 60, which leaves gaps of 26 units between the 34-unit blocks.
        Image* dot =
            ImageAt(root, "Dot" + std::to_string(i), "", Color::White(), {34, 34}, {-60.f + 60.f * i, -220});
        dot->rounded = 8;
        dot->raycastTarget = false;
        // The order in this list sets the order of the hops, here from left to right.
        hop->dots.push_back(dot->object());
    }
    auto* loading = root->AddComponent<Loading>();
    loading->minDelay = 1.2f;
    loading->bgImage = bg;
    loading->logoImg = logo;
    loading->splash = LogoSprites();
    loading->scaler = root->GetComponent<CanvasScaler>();
    return root;
}
} // namespace

void RegisterStartScreens(Resources& r) {
    // The key is the same scene name that the builder gives its canvas root.
    r.Register(SceneTypeName(SceneType::Splash), BuildSplash);
    r.Register(SceneTypeName(SceneType::Loading), BuildLoading);
}
