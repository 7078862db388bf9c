#include "frame/StartScreens.h"

#include "base/CountryType.h"
#include "frame/BackKeyManager.h"
#include "frame/CheckCountry.h"
#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "frame/GlobalValue.h"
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
const Color kButton = Hex("ff850b");
const Color kDark = Hex("5a3306");

std::vector<std::string> LogoSprites() {
    std::vector<std::string> s;
    for (CountryType ct : kContentLanguages)
        s.push_back(std::string("art/logo_") + CountryTypeName(ct) + ".svg");
    return s;
}

Object* BuildSplash(Object*) {
    Object* root = CanvasRoot(SceneTypeName(SceneType::Splash));
    Image* bg = ImageAt(root, "Background", "art/background.svg", Color::White(), {720, 1280});
    bg->raycastTarget = false;
    Image* logo = ImageAt(root, "Logo", "", Color::White(), {396, 198}, {0, 250});
    logo->raycastTarget = false;

    // The chooser: a card with a title and two choices.
    Image* card =
        ImageAt(root, "CheckCountry", "art/chooser_panel.svg", Color::White(), {560, 520}, {0, -200});
    auto* chooser = card->object()->AddComponent<CheckCountry>();
    Object* c = card->object();
    chooser->titleText = TextAt(c, "Title", "", 38, kDark, {480, 90}, {0, 150});
    auto* splash = root->AddComponent<Splash>();
    Button* english =
        RoundButton(c, "EnglishButton", "", kButton, Color::White(), {440, 110}, {0, 25},
                    [splash] { splash->OnPressedCountry(static_cast<int>(CountryType::English)); });
    chooser->englishText = english->object()->Find("Title")->GetComponent<Text>();
    Button* korean =
        RoundButton(c, "KoreanButton", "", Hex("e05328"), Color::White(), {440, 110}, {0, -125},
                    [splash] { splash->OnPressedCountry(static_cast<int>(CountryType::Korean)); });
    chooser->korObj = korean->object();
    chooser->koreanText = korean->object()->Find("Title")->GetComponent<Text>();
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
    Image* logo = ImageAt(root, "Logo", "", Color::White(), {396, 198}, {0, 120});
    // Three hopping blocks under the logo while the next screen loads.
    auto* hop = root->AddComponent<LoadingDots>();
    for (int i = 0; i < 3; ++i) {
        Image* dot =
            ImageAt(root, "Dot" + std::to_string(i), "", Color::White(), {34, 34}, {-60.f + 60.f * i, -220});
        dot->rounded = 8;
        dot->raycastTarget = false;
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

// Fills a plain screen's texts in the interface language when it starts, and gives the back key
// its action there, as the real screens will.
struct PlainScreen : Component, IBackable {
    struct Line {
        Text* text;
        std::string key;
        int number; // < 0: a plain text
    };
    std::vector<Line> lines;
    bool isStageSelect = false;
    std::string backTo; // empty: the back key quits
    void Start() override {
        if (isStageSelect) {
            // The stage selection has used the start-up flags once it starts, and starts the music.
            GlobalValue::Run().isFirstAccess = false;
            GlobalValue::Run().isFirstStartApp = false;
            SoundManager::Instance()->ApplySetting();
            SoundManager::Instance()->PlayBGM();
        }
        // Tall screens scale by width; the level selection blends a little toward the height.
        if (auto* scaler = object()->GetComponent<CanvasScaler>()) {
            float match = GameUtil::GetScaleMatch();
            scaler->matchWidthOrHeight =
                match == 0 && backTo == SceneTypeName(SceneType::SelectStage) ? 0.66f : match;
        }
        BackKeyManager* back = BackKeyManager::Instance();
        back->InitBackKeyMgr();
        back->PushStack(this);
        CountryManager::Instance()->SetLanguage();
        for (auto& l : lines)
            l.text->text = l.number < 0 ? GameUtil::GetTextValue(l.key, l.text)
                                        : GameUtil::GetFormatedTextValue(l.key, l.number, l.text);
    }
    void OnBack() override {
        SoundManager::Instance()->PlayEffect(EffectSound::Touch);
        if (backTo.empty())
            runtime().Quit();
        else
            runtime().screens.LoadScreen(backTo);
    }
};

// A plain first version of a play screen: the theme background, a localised title, a localised
// sentence and the buttons that walk the flow.
Object* BuildPlain(SceneType type, std::pair<const char*, int> title, const char* sentence,
                   std::vector<std::pair<const char*, SceneType>> links) {
    Object* root = CanvasRoot(SceneTypeName(type));
    auto* plain = root->AddComponent<PlainScreen>();
    plain->isStageSelect = type == SceneType::SelectStage;
    if (type == SceneType::SelectLevel) plain->backTo = SceneTypeName(SceneType::SelectStage);
    if (type == SceneType::InGame) plain->backTo = SceneTypeName(SceneType::SelectLevel);
    FullImage(root, "Backdrop", kBg);
    plain->lines.push_back(
        {TextAt(root, "Title", "", 56, Color::White(), {640, 120}, {0, 420}), title.first, title.second});
    Image* card = ImageAt(root, "Card", "", Color::White(), {600, 260}, {0, 180});
    card->rounded = 36;
    card->object()->AddComponent<Shadow>()->effectColor = {0, 0, 0, 0.15f};
    Text* body = TextAt(card->object(), "Sentence", "", 30, kDark, {540, 220});
    plain->lines.push_back({body, sentence, -1});
    float y = -80;
    for (auto& [key, to] : links) {
        std::string target = SceneTypeName(to);
        Button* b = RoundButton(root, std::string(key) + "Button", "", kButton, Color::White(), {420, 110},
                                {0, y}, [target] {
                                    SoundManager::Instance()->PlayEffect(EffectSound::Touch);
                                    Runtime::Current().screens.LoadScreen(target);
                                });
        plain->lines.push_back({b->object()->Find("Title")->GetComponent<Text>(), key, -1});
        y -= 150;
    }
    return root;
}
} // namespace

void RegisterStartScreens(Resources& r) {
    r.Register(SceneTypeName(SceneType::Splash), BuildSplash);
    r.Register(SceneTypeName(SceneType::Loading), BuildLoading);
    r.Register(SceneTypeName(SceneType::SelectStage), [](Object*) {
        return BuildPlain(SceneType::SelectStage, {"stageTitle", 1}, "tutorial1",
                          {{"play", SceneType::SelectLevel}, {"seeMore", SceneType::SelectLevel}});
    });
    r.Register(SceneTypeName(SceneType::InGame), [](Object*) {
        return BuildPlain(SceneType::InGame, {"levelButton", 1}, "tutorial3",
                          {{"close", SceneType::SelectLevel}});
    });
}
