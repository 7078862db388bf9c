#include "tutorials/TutorialTemplates.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/CountryType.h"
#include "frame/GameColor.h"
#include "gameui/PopupLook.h"
#include "platform/anim/Animator.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/ui/ScrollRect.h"
#include "tutorials/InterstitialTutoPopup.h"
#include "tutorials/TutorialPopup.h"

using namespace UiBuild;
using namespace PopupLook;

namespace {
using P = AnimTrack::Property;

// ---- the tutorial pages ----

constexpr float kPageWidth = 560;
constexpr float kPageHeight = 660;
constexpr float kCell = 100;
constexpr float kGap = 12;
const Vec2 kHandRest{200, -150}; // where the hand waits, lower right of the picture

// The example boards, one string per content language from English, one character per cell
// (row by row from the top left). The first board hides one word, the second two, the third none.
const std::vector<std::string> kBoard1 = {"PCAOTSLEM", "하고늘별양바이다산", "あさみくねもらとよ",
                                          "天图书山水馆月火木", "天圖書山水館月火木"};
const std::vector<std::string> kBoard2 = {"SUDNOG", "고양강이아지", "りんみごかん", "火车飞站机场",
                                          "火車飛站機場"};
const std::vector<std::string> kBoard3 = {"QZXJ", "괘뚫쬐퓨", "ぬへゆを", "乙丁丑卯", "乙丁丑卯"};
// The cells the hand traces on the first board, per language: C-A-T, 고-양-이, さ-く-ら, 图-书-馆.
const std::vector<std::vector<int>> kWord1 = {{1, 2, 4}, {1, 4, 6}, {1, 3, 6}, {1, 2, 5}, {1, 2, 5}};
// The two answers of the second board: S-U-N and D-O-G (and their counterparts).
const std::vector<std::vector<int>> kWords2 = {{0, 1, 3}, {2, 4, 5}};

std::string CellPath(int i) { return "Board/Cell" + std::to_string(i); }

// Writes the keys of one clip, track by track, in time order.
class ClipWriter {
public:
    explicit ClipWriter(std::string name) {
        clip_.name = std::move(name);
        clip_.loop = true;
    }
    void Key(const std::string& path, P prop, float t, float v) { Track(path, prop).keys.push_back({t, v}); }
    // An instant change at `t` (the value before it holds until then).
    void Step(const std::string& path, P prop, float t, float v) {
        AnimTrack& tr = Track(path, prop);
        float prev = tr.keys.empty() ? v : tr.keys.back().second;
        tr.keys.push_back({t - 0.001f, prev});
        tr.keys.push_back({t, v});
    }
    void Hand(float t, Vec2 at) {
        Key("Hand", P::PosX, t, at.x);
        Key("Hand", P::PosY, t, at.y);
    }
    AnimClip Done(float length) {
        clip_.length = length;
        for (auto& [key, idx] : index_)
            clip_.tracks.push_back(std::move(tracks_[idx]));
        return std::move(clip_);
    }

private:
    AnimTrack& Track(const std::string& path, P prop) {
        auto key = std::make_pair(path, int(prop));
        auto it = index_.find(key);
        if (it != index_.end()) return tracks_[it->second];
        index_[key] = tracks_.size();
        AnimTrack tr;
        tr.path = path;
        tr.property = prop;
        tracks_.push_back(std::move(tr));
        return tracks_.back();
    }
    AnimClip clip_;
    std::vector<AnimTrack> tracks_;
    std::map<std::pair<std::string, int>, size_t> index_;
};

// The hand comes in, traces each word cell by cell (cells light as it passes), lifts, and a check
// pops up; then everything fades and it begins again.
AnimClip TraceClip(const std::string& name, const std::vector<Vec2>& cells,
                   const std::vector<std::vector<int>>& words) {
    ClipWriter w(name);
    w.Hand(0, kHandRest);
    w.Key("Hand", P::Alpha, 0, 0);
    w.Key("Hand", P::Scale, 0, 1);
    w.Key("Check", P::Scale, 0, 0);
    for (size_t c = 0; c < cells.size(); ++c)
        w.Key(CellPath(int(c)) + "/Lit", P::Active, 0, 0);
    float t = 0.3f;
    w.Key("Hand", P::Alpha, t, 1);
    Vec2 at = kHandRest;
    for (const auto& word : words) {
        for (size_t k = 0; k < word.size(); ++k) {
            Vec2 to = cells[size_t(word[k])];
            w.Hand(t, at);
            t += k == 0 ? 0.45f : 0.35f;
            w.Hand(t, to);
            at = to;
            if (k == 0) {
                w.Key("Hand", P::Scale, t, 1);
                t += 0.1f;
                w.Key("Hand", P::Scale, t, 0.85f);
            }
            w.Step(CellPath(word[k]) + "/Lit", P::Active, t, 1);
        }
        t += 0.15f;
        w.Key("Hand", P::Scale, t, 0.85f);
        t += 0.1f;
        w.Key("Hand", P::Scale, t, 1);
    }
    w.Key("Check", P::Scale, t, 0);
    w.Key("Check", P::Scale, t + 0.2f, 1.2f);
    w.Key("Check", P::Scale, t + 0.3f, 1);
    t += 1.1f;
    w.Key("Hand", P::Alpha, t, 1);
    w.Key("Hand", P::Alpha, t + 0.25f, 0);
    w.Step("Check", P::Scale, t + 0.25f, 0);
    for (size_t c = 0; c < cells.size(); ++c)
        w.Step(CellPath(int(c)) + "/Lit", P::Active, t + 0.25f, 0);
    return w.Done(t + 0.6f);
}

// Blocks that make no word wear a cross; the hand taps the reset button and the board comes back
// fresh, block by block.
AnimClip ResetClip(const std::string& name, int cellCount, Vec2 button) {
    ClipWriter w(name);
    w.Hand(0, kHandRest);
    w.Key("Hand", P::Alpha, 0, 0);
    w.Key("Hand", P::Scale, 0, 1);
    w.Key("Reset", P::Scale, 0, 1);
    w.Key("NoWord", P::Active, 0, 1);
    for (int c = 0; c < cellCount; ++c)
        w.Key(CellPath(c), P::Scale, 0, 1);
    w.Key("Hand", P::Alpha, 0.5f, 1);
    w.Hand(0.5f, kHandRest);
    w.Hand(1.0f, button);
    w.Key("Hand", P::Scale, 1.0f, 1);
    w.Key("Hand", P::Scale, 1.1f, 0.85f);
    w.Key("Reset", P::Scale, 1.0f, 1);
    w.Key("Reset", P::Scale, 1.1f, 0.88f);
    w.Key("Hand", P::Scale, 1.25f, 1);
    w.Key("Reset", P::Scale, 1.25f, 1);
    w.Step("NoWord", P::Active, 1.25f, 0);
    for (int c = 0; c < cellCount; ++c) {
        float t0 = 1.25f + 0.06f * float(c);
        w.Key(CellPath(c), P::Scale, t0, 1);
        w.Key(CellPath(c), P::Scale, t0 + 0.15f, 0);
        w.Key(CellPath(c), P::Scale, t0 + 0.35f, 1.1f);
        w.Key(CellPath(c), P::Scale, t0 + 0.45f, 1);
    }
    w.Hand(1.4f, button);
    w.Hand(1.9f, kHandRest);
    w.Key("Hand", P::Alpha, 2.2f, 1);
    w.Key("Hand", P::Alpha, 2.5f, 0);
    return w.Done(3.0f);
}

// A letter block with its pressed face ("Lit", off until the hand reaches it) on top.
Text* LetterCell(Object* board, int i, Vec2 pos, Color litColor) {
    Image* cell = Decor(board, "Cell" + std::to_string(i), "", Color::White(), {kCell, kCell}, pos);
    cell->rounded = kCell / 5;
    SoftShadow(cell->object(), 0.14f);
    Text* letter = TextAt(cell->object(), "Letter", "", kCell * 0.55f, kInk, {kCell, kCell});
    Image* lit = Decor(cell->object(), "Lit", "", litColor, {kCell, kCell});
    lit->rounded = kCell / 5;
    TextAt(lit->object(), "Letter", "", kCell * 0.55f, Color::White(), {kCell, kCell});
    lit->object()->SetActive(false);
    return letter;
}

// A board of `cols` × `rows` cells centred at `centre`; returns the letters and cell centres.
std::vector<Ref<Text>> Board(Object* picture, int cols, int rows, Vec2 centre, std::vector<Vec2>& centres,
                             const std::function<Color(int)>& litColor) {
    Object* board = Object::Create("Board", picture);
    board->rect().SetFixed({0.5f, 0.5f}, {0, 0}, {0, 0});
    std::vector<Ref<Text>> letters;
    const float step = kCell + kGap;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            int i = r * cols + c;
            Vec2 pos{centre.x + (float(c) - float(cols - 1) / 2) * step,
                     centre.y + (float(rows - 1) / 2 - float(r)) * step};
            centres.push_back(pos);
            letters.push_back(LetterCell(board, i, pos, litColor(i)));
        }
    return letters;
}

// The pointing hand, its fingertip on the pivot, drawn over the board.
void Hand(Object* picture) {
    Image* hand = Decor(picture, "Hand", "art/tuto_hand.svg", Color::White(), {120, 120}, kHandRest);
    hand->object()->rect().pivot = {0.36f, 0.93f};
    hand->color.a = 0;
}

// A round badge that pops up when the word is found.
void CheckBadge(Object* picture, Vec2 pos) {
    Image* badge = Circle(picture, "Check", ThemeButton(picture->runtime()), 84, pos);
    SoftShadow(badge->object(), 0.16f);
    Decor(badge->object(), "Icon", "art/icon_check.svg", Color::White(), {52, 52});
    badge->object()->rect().localScale = {0, 0, 1};
}

// One page of the tutorial: a picture well with the animation, and the description below it.
Object* TutorialPage(TutorialPopup* p, Object* content, int i) {
    Object* page = Object::Create("Page" + std::to_string(i), content);
    page->rect().SetFixed({0, 0.5f}, {kPageWidth, kPageHeight}, {kPageWidth * (float(i) + 0.5f), 0});
    Image* picture = Decor(page, "Picture", "art/tuto_board.svg", Color::White(), {520, 420}, {0, 110});
    picture->preserveAspect = false;
    p->anis.push_back(picture->object()->AddComponent<Animator>());
    p->tutoDescs.push_back(Body(page, "Desc", {520, 200}, {0, -215}));
    return picture->object();
}

Object* BuildTutorialDot(Object* parent) {
    Image* dot = Circle(parent, "TutorialDot", Color::White(), 18);
    return dot->object();
}

Object* BuildTutorialPopup(Object* parent) {
    auto* p = Panel<TutorialPopup>(parent, PopupTypeName(PopupType::TutorialPopup), {640, 1060});
    p->titleImg = TitleBand(p, "tutorialTitle");
    CloseCross(p->object(), [p] { p->OnPressedClose(); });

    Object* view = Object::Create("Pages", p->object());
    view->rect().SetFixed({0.5f, 0.5f}, {kPageWidth, kPageHeight}, {0, 50});
    view->AddComponent<RectMask>();
    // A see-through image so a drag anywhere on the pages reaches the scroll area.
    Image* catcher = view->AddComponent<Image>();
    catcher->color = Color::Clear();
    Object* content = Object::Create("Content", view);
    content->rect().anchorMin = content->rect().anchorMax = {0, 0.5f};
    content->rect().pivot = {0, 0.5f};
    content->rect().sizeDelta = {kPageWidth * 3, kPageHeight};
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    scroll->inertia = false;       // the snap view glides after a release
    scroll->scrollSensitivity = 0; // and turns a page for the wheel
    auto* snap = view->AddComponent<SnapScrollView>();
    snap->scrollRect = scroll;
    snap->contentRoot = content;
    snap->contentSpace = kPageWidth;
    snap->snapTime = 0.3f;
    snap->dotTemplate = "TutorialDot";
    Object* dots = Object::Create("Dots", p->object());
    dots->rect().SetFixed({0.5f, 0}, {200, 24}, {});
    AtBottom(dots, 176);
    // A desktop's keys, in the room between the pages and their dots; phones have none to tell.
    if (p->runtime().device.platform == DevicePlatform::Desktop) {
        Text* keys = Body(p->object(), "KeysLine", {600, 40}, {}, 24, kSoftInk);
        AtBottom(keys->object(), 218);
        keys->wrap = false;
        Localise(keys, "keysLine");
    }
    snap->dotsRoot = dots;
    const StageTheme theme = GameColor::GetCurrTheme(p->runtime());
    snap->highlightDotColor = theme.bg;
    snap->commonDotColor = Hex("e6ddd1");
    p->snapScroll = snap;

    const Color card = theme.card, button = (*theme.buttons)[0];

    // Page 1: trace a word.
    Object* pic1 = TutorialPage(p, content, 0);
    std::vector<Vec2> cells1;
    p->t1Texts = Board(pic1, 3, 3, {-50, 0}, cells1, [card](int) { return card; });
    CheckBadge(pic1, {200, 120});
    Hand(pic1);
    for (CountryType ct : kContentLanguages)
        p->anis[0]->AddState(TraceClip(CountryTypeName(ct), cells1, {kWord1[size_t(int(ct) - 1)]}));

    // Page 2: two answers, each block in one of them.
    Object* pic2 = TutorialPage(p, content, 1);
    std::vector<Vec2> cells2;
    // The two answers in two clearly different colours of the theme.
    const Color second = (*theme.buttons)[1];
    p->t2Texts = Board(pic2, 3, 2, {-50, 0}, cells2,
                       [card, second](int i) { return i == 0 || i == 1 || i == 3 ? card : second; });
    CheckBadge(pic2, {200, 120});
    Hand(pic2);
    for (CountryType ct : kContentLanguages)
        p->anis[1]->AddState(TraceClip(CountryTypeName(ct), cells2, kWords2));

    // Page 3: no word left, reset.
    Object* pic3 = TutorialPage(p, content, 2);
    std::vector<Vec2> cells3;
    p->t3Texts = Board(pic3, 2, 2, {-80, 10}, cells3, [card](int) { return card; });
    Image* noWord = Circle(pic3, "NoWord", Hex("e0254b"), 64, {30, 120});
    SoftShadow(noWord->object(), 0.16f);
    Decor(noWord->object(), "Icon", "art/icon_close.svg", Color::White(), {34, 34});
    const Vec2 resetAt{170, -100};
    Image* reset = Circle(pic3, "Reset", button, 104, resetAt);
    SoftShadow(reset->object(), 0.18f);
    Decor(reset->object(), "Icon", "art/icon_reset.svg", Color::White(), {60, 60});
    Hand(pic3);
    for (CountryType ct : kContentLanguages)
        p->anis[2]->AddState(ResetClip(CountryTypeName(ct), int(cells3.size()), resetAt));

    p->t1Tutorial = kBoard1;
    p->t2Tutorial = kBoard2;
    p->t3Tutorial = kBoard3;
    for (auto& a : p->anis)
        a->SetEnabled(false);
    ClosePill(p->object(), [p] { p->OnPressedClose(); });
    return p->object();
}

// ---- the full-screen notices ----

// A white block with a letter in a fixed font.
Image* DemoBlock(Object* parent, const std::string& name, const std::string& letter, const std::string& font,
                 float size, Vec2 pos, Color fill = Color::White(), Color ink = kInk) {
    Image* b = Decor(parent, name, "", fill, {size, size}, pos);
    b->rounded = size / 5;
    SoftShadow(b->object(), 0.14f);
    Text* t = TextAt(b->object(), "Letter", letter, size * 0.55f, ink, {size, size});
    t->font = font;
    return b;
}

Text* DemoSign(Object* parent, const std::string& sign, Vec2 pos) {
    return TextAt(parent, "Sign", sign, 48, Color::White(), {50, 80}, pos);
}

// What each notice shows between its title and its explanation.
void SettingDemo(Object* demo, InterstitialTutoPopup& notice) {
    // The settings popup's language buttons in miniature; the notice lights the one in use.
    const struct {
        const char* name;
        const char* font;
    } langs[] = {{"English", "englishFont"},
                 {"한국어", "koreanFont"},
                 {"日本語", "japanFont"},
                 {"简体中文", "chinaFont"},
                 {"繁體中文", "chinaTraditionalFont"}};
    Image* card = Decor(demo, "Card", "", Color::White(), {520, 250}, {0, 0});
    card->rounded = 32;
    SoftShadow(card->object(), 0.16f, {0, -8});
    for (int i = 0; i < 5; ++i) {
        Vec2 pos = i < 4 ? Vec2{i % 2 == 0 ? -120.f : 120.f, i < 2 ? 72.f : -4.f} : Vec2{0, -80};
        Image* pill = Decor(card->object(), std::string("Lang") + std::to_string(i), "",
                            Hex(InterstitialTutoPopup::kPillIdle), {220, 64}, pos);
        pill->rounded = 32;
        notice.languagePills.push_back(pill);
        Text* t = TextAt(pill->object(), "Name", langs[i].name, 28, Color::White(), {200, 56});
        t->font = langs[i].font;
    }
}

void KoreanDemo(Object* demo) {
    // Letters stack into one syllable block; syllable blocks spell the word.
    const char* jamo[] = {"ㅎ", "ㅏ", "ㄴ"};
    for (int i = 0; i < 3; ++i) {
        Image* b = DemoBlock(demo, std::string("Jamo") + std::to_string(i), jamo[i], "koreanFont", 84,
                             {-240.f + 110.f * float(i), 110}, Hex("fff7e8"));
        b->object()->Find("Letter")->GetComponent<Text>()->fontSize = 60; // the loose letters draw small
        if (i < 2) DemoSign(demo, "+", {-185.f + 110.f * float(i), 110});
    }
    DemoSign(demo, "=", {45, 110});
    DemoBlock(demo, "Syllable", "한", "koreanFont", 110, {150, 110}, ThemeButton(demo->runtime()),
              Color::White());
    DemoBlock(demo, "Word0", "한", "koreanFont", 100, {-60, -50});
    DemoBlock(demo, "Word1", "글", "koreanFont", 100, {60, -50});
}

void ChineseDemo(Object* demo, const char* first, const char* second, const char* font) {
    // Each block is one whole character; two of them traced in order make the word.
    const Color button = ThemeButton(demo->runtime());
    Image* trail = Decor(demo, "Trail", "", button, {220, 30}, {0, 0});
    trail->rounded = 15;
    DemoBlock(demo, "Char0", first, font, 130, {-110, 0}, button, Color::White());
    DemoBlock(demo, "Char1", second, font, 130, {110, 0}, button, Color::White());
}

// A one-page notice over the whole screen in the stage's colour; any touch closes it.
Object* BuildInterstitial(Object* parent, PopupType type, const char* icon, const char* titleKey,
                          const char* bodyKey,
                          const std::function<void(Object*, InterstitialTutoPopup&)>& demo) {
    Image* page = FullImage(parent, PopupTypeName(type), Color::White());
    page->color = ThemeBg(page->runtime());
    page->object()->AddComponent<CanvasGroup>();
    auto* p = page->object()->AddComponent<InterstitialTutoPopup>();
    p->titleImg = page;
    Image* badge = Circle(page->object(), "Badge", Color::White(), 200, {0, 430});
    SoftShadow(badge->object(), 0.12f);
    Decor(badge->object(), "Icon", icon, ThemeButton(page->runtime()), {120, 120});
    p->titleText = TextAt(page->object(), "Title", "", kTitleSize, Color::White(), {640, 100}, {0, 270});
    p->titleTextKey = titleKey;
    Object* demoRoot = Object::Create("Demo", page->object());
    demoRoot->rect().SetFixed({0.5f, 0.5f}, {600, 300}, {0, 40});
    demo(demoRoot, *p);
    Text* body = Body(page->object(), "Body", {600, 220}, {0, -225}, 34, Color::White());
    Localise(body, bodyKey);
    // The way out, with a tapping hand.
    Image* hand = Decor(page->object(), "TapHand", "art/tuto_hand.svg", Color::White(), {96, 96});
    AtBottom(hand->object(), 215);
    auto* tap = hand->object()->AddComponent<Animator>();
    ClipWriter w("Tap");
    w.Key("", P::Scale, 0, 1);
    w.Key("", P::Scale, 0.5f, 1);
    w.Key("", P::Scale, 0.65f, 0.85f);
    w.Key("", P::Scale, 0.85f, 1);
    tap->AddState(w.Done(1.4f));
    tap->defaultState = "Tap";
    Text* cont = TextAt(page->object(), "TapToContinue", "", 30, Color::White(), {600, 60});
    AtBottom(cont->object(), 140);
    Localise(cont, "tapToContinue");
    return page->object();
}

} // namespace

void RegisterTutorialTemplates(Resources& r) {
    r.Register(PopupTypeName(PopupType::TutorialPopup), BuildTutorialPopup);
    r.Register("TutorialDot", BuildTutorialDot);
    r.Register(PopupTypeName(PopupType::SettingTuto), [](Object* parent) {
        return BuildInterstitial(parent, PopupType::SettingTuto, "art/icon_globe.svg", "gameLanguage",
                                 "settingTutoDesc", SettingDemo);
    });
    r.Register(PopupTypeName(PopupType::KoreanTuto), [](Object* parent) {
        return BuildInterstitial(parent, PopupType::KoreanTuto, "art/icon_syllable.svg", "tutorialTitle",
                                 "koreanTutoDesc", [](Object* d, InterstitialTutoPopup&) { KoreanDemo(d); });
    });
    r.Register(PopupTypeName(PopupType::SimpleChineseTuto), [](Object* parent) {
        return BuildInterstitial(
            parent, PopupType::SimpleChineseTuto, "art/icon_character.svg", "tutorialTitle",
            "simpleChineseTutoDesc",
            [](Object* d, InterstitialTutoPopup&) { ChineseDemo(d, "汉", "字", "chinaFont"); });
    });
    r.Register(PopupTypeName(PopupType::TraditionalChineseTuto), [](Object* parent) {
        return BuildInterstitial(
            parent, PopupType::TraditionalChineseTuto, "art/icon_character.svg", "tutorialTitle",
            "traditionalChineseTutoDesc",
            [](Object* d, InterstitialTutoPopup&) { ChineseDemo(d, "漢", "字", "chinaTraditionalFont"); });
    });
}
