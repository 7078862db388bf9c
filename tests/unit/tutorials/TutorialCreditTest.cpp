// The tutorial pages on their snapping page view, the full-screen notices and the settings popup:
// page turns and their animations, the example boards, the language buttons and the restart they
// cause, the cloud section by platform and the version line. Set BV_SCREENSHOT_DIR to a folder to
// get a picture of every page.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "PopupScreen.h"
#include "cloud/CheckCloudActivatePopup.h"
#include "frame/GameColor.h"
#include "frame/PlayerSettingsStore.h"
#include "gameui/SnapScrollView.h"
#include "platform/anim/Animator.h"
#include "platform/services/Texts.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "stageselect/CreditPopup.h"
#include "tutorials/InterstitialTutoPopup.h"
#include "tutorials/TutorialPopup.h"

using namespace popuptest;

namespace {
// The cases of a test run one after another on fresh games: Open starts one, Restart ends it. The
// helpers look the popups up on every call, so a pointer taken before Restart must not be used
// after it.
struct TutorialCredit : PopupScreenTest {
    // Ends the game and empties its data folder for the next case.
    void Restart() {
        // The game goes first, so nothing of it is left running while its folder is deleted. The
        // folder itself goes too and has to be made again.
        host.reset();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
    TutorialPopup* Tutorial() { return PopupOf<TutorialPopup>(PopupType::TutorialPopup); }
    CreditPopup* Credit() { return PopupOf<CreditPopup>(PopupType::CreditPopup); }
    // A swipe across the pages by `dx` pixels, then the glide to its end.
    void Swipe(float dx) {
        // The drag is centred on the view: -400 goes from 200 right of the middle to 200 left of
        // it, which turns to the next page.
        const Vec2 c = host->CenterOf(Tutorial()->snapScroll->object());
        host->Drag(c - Vec2{dx / 2, 0}, c + Vec2{dx / 2, 0});
        host->StepSeconds(0.5f);
    }
    // The indices of the page's lit cells, in cell order.
    std::vector<int> LitCells(int page) {
        std::vector<int> lit;
        // The child count stands for the number of cells, so the board may hold nothing but Cell0,
        // Cell1 and so on, each with a Lit child. The page counts from zero.
        Object* board = Tutorial()->anis[size_t(page)]->object()->Find("Board");
        for (int i = 0; i < board->childCount(); ++i)
            if (board->Find("Cell" + std::to_string(i) + "/Lit")->activeSelf()) lit.push_back(i);
        return lit;
    }
};

// Sits in front of the run's settings store and notes each language stored.
struct RecordingSettings : PlayerSettingsStore {
    // Borrowed, not owned: it has to outlive this object, and the test puts it back into the
    // services before this one is gone.
    PlayerSettingsStore& real;
    std::vector<std::pair<CountryType, bool>> stored;
    explicit RecordingSettings(PlayerSettingsStore& r) : real(r) {}
    CountryType StoredCountry() override { return real.StoredCountry(); }
    void StoreCountry(CountryType ct, bool isSaveWithCloud) override {
        // Passes the call on as well as noting it, so the flow that starts afterwards finds the
        // language really stored.
        stored.push_back({ct, isSaveWithCloud});
        real.StoreCountry(ct, isSaveWithCloud);
    }
    bool SoundSetting() override { return real.SoundSetting(); }
};

// Notes every page a view settles on.
struct Recorder : Component, ISnapListen {
    std::vector<int> heard;
    void OnListen(int idx) override { heard.push_back(idx); }
};
} // namespace

// ---- the page view ----

TEST_F(TutorialCredit, AReleasePastSixPercentOfAPageTurnsItAndOnlyThen) {
    // A release within 0.03 of the page's own place glides back. Beyond that the page left is out
    // of the running and the nearest other one wins: from page 1, 0.531 goes to page 2 though page
    // 1 is still closer.
    Open();
    SnapScrollView* snap = Tutorial()->snapScroll.get();
    ASSERT_EQ(snap->PageCount(), 3);
    ASSERT_EQ(snap->wayPoints, (std::vector<float>{0, 0.5f, 1}));
    // Six percent of one of the two page gaps: 0.03 of the whole strip.
    const struct {
        // Positions run from 0 at the first page to 1 at the last. From page 2, a release at 0.74
        // is 0.24 from page 1 and 0.74 from page 0, so page 1 wins.
        int from;
        float releasedAt;
        int to;
    } cases[] = {
        {0, 0.029f, 0},        {0, 0.031f, 1},        {1, 0.5f - 0.029f, 1}, {1, 0.5f + 0.029f, 1},
        {1, 0.5f - 0.031f, 0}, {1, 0.5f + 0.031f, 2}, {0, 0.9f, 2},          {2, 0.74f, 1},
        {0, -0.05f, 1}, // pulled past the first page's edge: still the nearest other page
        {2, 0.25f, 0},  // halfway between two other pages: the lower one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " released at " + std::to_string(c.releasedAt));
        snap->SetPageForIndex(c.from);
        // Driven by direct calls and not by a drag, so that the release position is exact to the
        // third decimal.
        snap->OnPressedDown();
        snap->OnValueChanged({c.releasedAt, 0});
        snap->OnPressedUp();
        // No frame has run yet, so the target, the popup's page and the lit dot must change at the
        // release, not at the end of the glide.
        EXPECT_EQ(snap->nextIdx, c.to);
        EXPECT_EQ(Tutorial()->currIdx, c.to) << "the popup heard of it";
        EXPECT_EQ(snap->dots[size_t(c.to)]->color, snap->highlightDotColor);
        // The margin of 0.05 seconds lets the last frame pass the end of the glide.
        host->StepSeconds(snap->snapTime + 0.05f);
        EXPECT_FALSE(snap->isLerping);
        EXPECT_EQ(snap->currIdx, c.to);
        EXPECT_EQ(snap->contentRoot->rect().anchoredPosition.x,
                  -snap->contentMaxX * snap->wayPoints[size_t(c.to)])
            << "the glide ends exactly on the page";
    }
}

TEST_F(TutorialCredit, TheGlideEasesInAndOutAndAPressStopsItWhereItIs) {
    Open();
    SnapScrollView* snap = Tutorial()->snapScroll.get();
    snap->SetPageForIndex(0);
    // 0.2 is past the 0.03 limit, and of the other pages page 1 at 0.5 is the nearest, so that is
    // where the glide goes.
    snap->OnValueChanged({0.2f, 0});
    const float start = snap->contentRoot->rect().anchoredPosition.x;
    snap->OnPressedUp();
    const float end = -snap->contentMaxX * 0.5f;
    // The host runs 60 frames a second; rounding keeps a frame from being lost to float error.
    host->Step(int(std::lround(snap->snapTime * 60 / 3))); // a third of the glide
    const float x = snap->contentRoot->rect().anchoredPosition.x;
    // 3t² - 2t³ at t = 1/3 is 7/27, about 0.259, where a linear glide would be at 0.333.
    const float eased = 3.f / 9 - 2.f / 27; // smoothstep at one third
    EXPECT_NEAR((x - start) / (end - start), eased, 1e-3) << "slow at the start, not linear";
    snap->OnPressedDown();
    EXPECT_FALSE(snap->isLerping);
    // The target counts as the current page although the content stands short of it.
    EXPECT_EQ(snap->currIdx, 1);
    host->Step(5);
    EXPECT_EQ(snap->contentRoot->rect().anchoredPosition.x, x) << "stopped where it was";
}

TEST_F(TutorialCredit, APageThatDoesNotExistIsRefusedAndTheViewKept) {
    Open();
    SnapScrollView* snap = Tutorial()->snapScroll.get();
    snap->SetPageForIndex(1);
    const Vec2 before = snap->contentRoot->rect().anchoredPosition;
    // Emptied so that the message found below comes from the refused call.
    log.Clear();
    // Three pages make 2 the last valid index, so 3 is the first one past the end.
    snap->SetPageForIndex(3);
    EXPECT_TRUE(log.Contains("page is invalid!"));
    EXPECT_EQ(snap->currIdx, 1);
    EXPECT_EQ(snap->contentRoot->rect().anchoredPosition, before);
    EXPECT_EQ(snap->dots[1]->color, snap->highlightDotColor);
}

TEST_F(TutorialCredit, TheDotsAreFortyUnitsApartAroundTheMiddleAndTheListenerIsOptional) {
    Open();
    // A view of four pages built by hand, since the popup's own has three. The pages must be in
    // place before InitSnapScrollView, which makes one dot for each.
    Object* root = Object::Create("Paged", screen->object());
    Object* content = Object::Create("Content", root);
    for (int i = 0; i < 4; ++i)
        Object::Create("Page" + std::to_string(i), content);
    Object* dots = Object::Create("Dots", root);
    auto* snap = root->AddComponent<SnapScrollView>();
    snap->contentRoot = content;
    snap->contentSpace = 100;
    snap->dotsRoot = dots;
    snap->dotTemplate = "TutorialDot";
    auto* rec = root->AddComponent<Recorder>();
    snap->InitSnapScrollView(2, rec);
    ASSERT_EQ(snap->dots.size(), 4u);
    // Four dots span 3 * 40 = 120 units, so they run from -60 over -20 and 20 to 60.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(snap->dots[size_t(i)]->rect().anchoredPosition, (Vec2{-60.f + 40.f * float(i), 0}));
    // Opens on page 2: two pages of 100 units to the left.
    EXPECT_EQ(content->rect().anchoredPosition.x, -200);
    snap->OnValueChanged({1, 0});
    snap->OnPressedUp();
    // Only the release is heard; opening on page 2 told the listener nothing.
    EXPECT_EQ(rec->heard, (std::vector<int>{3}));
    snap->InitSnapScrollView(0, nullptr);
    EXPECT_EQ(snap->dots.size(), 4u) << "made again, not added to";
    // The four pages sit at 0, 1/3, 2/3 and 1, so 0.4 is nearest to page 1.
    snap->OnValueChanged({0.4f, 0});
    snap->OnPressedUp(); // nobody to tell
    EXPECT_EQ(snap->nextIdx, 1);
}

// ---- the tutorial popup ----

TEST_F(TutorialCredit, SwipingTurnsThePageAndHandsTheAnimationOver) {
    for (CountryType content : {CountryType::English, CountryType::Korean}) {
        SCOPED_TRACE(CountryTypeName(content));
        Options o;
        o.content = content;
        Open(o);
        TutorialPopup* t = Tutorial();
        popups()->ShowPopup(PopupType::TutorialPopup);
        host->StepSeconds(1.0f);
        ASSERT_TRUE(t->anis[0]->enabled());
        EXPECT_EQ(t->anis[0]->currentState(), CountryTypeName(content));
        EXPECT_GT(t->anis[0]->stateTime(), 0.9f);

        Swipe(-400);
        EXPECT_EQ(t->currIdx, 1);
        EXPECT_EQ(t->snapScroll->currIdx, 1);
        EXPECT_FALSE(t->anis[0]->enabled()) << "the first page's animation stopped";
        EXPECT_TRUE(t->anis[1]->enabled());
        EXPECT_EQ(t->anis[1]->currentState(), CountryTypeName(content));
        EXPECT_FALSE(t->anis[2]->enabled());
        host->StepSeconds(1.0f);

        Swipe(400);
        EXPECT_EQ(t->currIdx, 0);
        EXPECT_FALSE(t->anis[1]->enabled());
        ASSERT_TRUE(t->anis[0]->enabled());
        // The page had played over 0.9 seconds before it was left, and a resumed animation would
        // be past that. Swipe waits 0.5 seconds, so a value under 0.75 shows a new start.
        EXPECT_LT(t->anis[0]->stateTime(), 0.75f) << "the first page starts again from its beginning";

        const float before = t->anis[0]->stateTime();
        Swipe(20); // too short to turn the page
        EXPECT_EQ(t->currIdx, 0);
        EXPECT_GT(t->anis[0]->stateTime(), before) << "staying on the page keeps its animation going";
        Restart();
    }
}

TEST_F(TutorialCredit, OpeningAtALaterPageRunsOnlyThatPagesAnimation) {
    Open();
    TutorialPopup* t = Tutorial();
    // Shown once on the first page and closed, so that the reopening has to deal with an animation
    // that was already running.
    popups()->ShowPopup(PopupType::TutorialPopup);
    host->StepSeconds(0.5f);
    popups()->PopHidePopup();
    // Takes the page from zero, so 2 is the last one.
    ShowTutorialPopup(*popups(), 2);
    host->Step();
    EXPECT_EQ(t->snapScroll->currIdx, 2);
    // The last page sits at 1 on the strip, hence the full contentMaxX.
    EXPECT_EQ(t->snapScroll->contentRoot->rect().anchoredPosition.x, -t->snapScroll->contentMaxX);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t->anis[size_t(i)]->enabled(), i == 2) << "page " << i;
    EXPECT_EQ(t->anis[2]->currentState(), "English");
    Texts& texts = rt().services.Get<Texts>();
    // Text keys count from one: page 0 shows tutorial1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t->tutoDescs[size_t(i)]->text, texts.Get("tutorial" + std::to_string(i + 1)));
}

TEST_F(TutorialCredit, TheExampleBoardsSpellTheContentLanguagesWordInItsFont) {
    // The traced cells are indices into the first board in rising order, because they are compared
    // with LitCells, which goes by cell. For CAT, cells 1, 2 and 4 hold C, A and T, so the word
    // also reads in that order.
    const struct {
        CountryType content;
        const char* firstLetter;
        const char* font;
        std::vector<int> traced;
        const char* word;
    } cases[] = {
        {CountryType::English, "P", "englishFont", {1, 2, 4}, "CAT"},
        {CountryType::Korean, "하", "koreanFont", {1, 4, 6}, "고양이"},
        {CountryType::Japanese, "あ", "japanFont", {1, 3, 6}, "さくら"},
        {CountryType::SimpleChniese, "天", "chinaFont", {1, 2, 5}, "图书馆"},
        {CountryType::TraditionalChniese, "天", "chinaTraditionalFont", {1, 2, 5}, "圖書館"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CountryTypeName(c.content));
        Options o;
        o.content = c.content;
        Open(o);
        TutorialPopup* t = Tutorial();
        ASSERT_EQ(t->t1Texts.size(), 9u);
        ASSERT_EQ(t->t2Texts.size(), 6u);
        ASSERT_EQ(t->t3Texts.size(), 4u);
        EXPECT_EQ(t->t1Texts[0]->text, c.firstLetter);
        for (auto* cells : {&t->t1Texts, &t->t2Texts, &t->t3Texts})
            for (auto& cell : *cells) {
                EXPECT_FALSE(cell->text.empty());
                EXPECT_EQ(cell->font, c.font) << cell->text;
            }
        // Midway the hand has traced the word; the lit cells spell it.
        popups()->ShowPopup(PopupType::TutorialPopup);
        // Late enough for the whole word to be traced, early enough that its cells are still lit.
        host->StepSeconds(2.2f);
        std::vector<int> lit = LitCells(0);
        EXPECT_EQ(lit, c.traced);
        std::string word;
        for (int i : c.traced)
            word += t->t1Texts[size_t(i)]->text;
        EXPECT_EQ(word, c.word);
        MaybeScreenshot(*host, std::string("tutorial_page1_") + CountryTypeName(c.content));
        for (int page : {1, 2}) {
            // Closed and shown again on the wanted page, so that its animation starts anew and the
            // seconds below count from there.
            popups()->PopHidePopup();
            ShowTutorialPopup(*popups(), page);
            // Each page has its own moment: after 3.6 seconds both words of the second page are
            // lit, after 1.6 the third page's cross is cleared.
            host->StepSeconds(page == 1 ? 3.6f : 1.6f);
            if (page == 1)
                EXPECT_EQ(LitCells(1), (std::vector<int>{0, 1, 2, 3, 4, 5})) << "both answers traced";
            else
                EXPECT_FALSE(t->anis[2]->object()->Find("NoWord")->activeSelf()) << "reset clears the cross";
            MaybeScreenshot(*host,
                            "tutorial_page" + std::to_string(page + 1) + "_" + CountryTypeName(c.content));
        }
        Restart();
    }
}

// ---- the full-screen notices ----

TEST_F(TutorialCredit, EachNoticeExplainsItsLanguageAndClosesAtOneTouch) {
    // Each notice is opened in the scene and content language it goes with, as a first start.
    const struct {
        PopupType type;
        SceneType scene;
        CountryType content;
        const char* bodyKey;
    } cases[] = {
        {PopupType::SettingTuto, SceneType::SelectStage, CountryType::English, "settingTutoDesc"},
        {PopupType::KoreanTuto, SceneType::InGame, CountryType::Korean, "koreanTutoDesc"},
        {PopupType::SimpleChineseTuto, SceneType::InGame, CountryType::SimpleChniese,
         "simpleChineseTutoDesc"},
        {PopupType::TraditionalChineseTuto, SceneType::InGame, CountryType::TraditionalChniese,
         "traditionalChineseTutoDesc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PopupTypeName(c.type));
        Options o;
        o.scene = c.scene;
        o.content = c.content;
        o.firstStart = true;
        Open(o);
        auto* notice = PopupOf<InterstitialTutoPopup>(c.type);
        ASSERT_NE(notice, nullptr);
        Texts& texts = rt().services.Get<Texts>();
        EXPECT_EQ(notice->object()->Find("Body")->GetComponent<Text>()->text, texts.Get(c.bodyKey));
        EXPECT_EQ(notice->object()->Find("TapToContinue")->GetComponent<Text>()->text,
                  texts.Get("tapToContinue"));
        popups()->ShowPopup(c.type);
        // Time for the popup to reach its full size, checked below as a scale of 1.
        host->StepSeconds(0.4f);
        EXPECT_TRUE(notice->object()->activeSelf());
        EXPECT_EQ(notice->rect().localScale.x, 1);
        MaybeScreenshot(*host, std::string("notice_") + PopupTypeName(c.type));
        // Shows that the whole screen takes the touch and not just a button.
        TapPixel({900, 1700}); // a corner far from anything drawn
        EXPECT_TRUE(popups()->popupStack().empty());
        EXPECT_FALSE(notice->object()->activeSelf());
        Restart();
    }
}

// ---- the settings popup ----

TEST_F(TutorialCredit, TheButtonOfTheLanguageInUseIsTheDeeperOrange) {
    for (CountryType content : kContentLanguages) {
        SCOPED_TRACE(CountryTypeName(content));
        Options o;
        o.content = content;
        Open(o);
        CreditPopup* credit = Credit();
        ASSERT_EQ(credit->buttons.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            // Button i stands for the language with enum value i + 1, so the buttons must keep the
            // enum's order: the language with value 3 darkens button 2.
            const Color want = GameColor::hexToColor(int(i) + 1 == int(content) ? "AF6400" : "CC8200");
            EXPECT_EQ(credit->buttons[i]->colors.normalColor, want) << i;
            EXPECT_EQ(credit->buttons[i]->colors.highlightedColor, want) << i;
            EXPECT_EQ(credit->buttons[i]->colors.pressedColor, UiBuild::Hex("c46d00")) << "kept as laid out";
        }
        if (content == CountryType::Japanese) {
            popups()->ShowPopup(PopupType::CreditPopup);
            host->StepSeconds(0.4f);
            MaybeScreenshot(*host, "credits_Japanese");
        }
        Restart();
    }
}

TEST_F(TutorialCredit, ALanguageButtonRestartsTheFlowInThatLanguageUnlessItIsInUse) {
    const struct {
        CountryType from;
        // The name the button carries, which is not always the enum's: SimpleChinese is a key and
        // SimpleChniese is not, while TraditionalChniese is spelled like the enum.
        const char* key;
        bool restarts;
        CountryType to;
        const char* firstLetter; // of the first example board after the restart
    } cases[] = {
        {CountryType::English, "SimpleChinese", true, CountryType::SimpleChniese, "天"},
        {CountryType::English, "Korean", true, CountryType::Korean, "하"},
        {CountryType::Korean, "TraditionalChniese", true, CountryType::TraditionalChniese, "天"},
        {CountryType::Japanese, "English", true, CountryType::English, "P"},
        {CountryType::SimpleChniese, "SimpleChinese", false, CountryType::SimpleChniese, ""},
        {CountryType::English, "English", false, CountryType::English, ""},
        {CountryType::English, "Klingon", false, CountryType::English, ""},
        {CountryType::English, "SimpleChniese", false, CountryType::English, ""}, // the enum's name is no key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(CountryTypeName(c.from)) + " pressing " + c.key);
        Options o;
        o.content = c.from;
        Open(o);
        // Put in front only after Open, since the services come up with the game and the real
        // store must exist to be wrapped.
        RecordingSettings rec(rt().services.Get<PlayerSettingsStore>());
        rt().services.Provide<PlayerSettingsStore>(rec);
        popups()->ShowPopup(PopupType::CreditPopup);
        host->Step();
        // A key without a button, such as Klingon, goes straight to the handler, which must ignore
        // it.
        if (Object* button = FindIn(PopupType::CreditPopup, (std::string("Language_") + c.key).c_str()))
            Tap(button);
        else
            Credit()->OnPressedCountryButton(c.key);
        host->Step();
        if (c.restarts) {
            ASSERT_FALSE(rec.stored.empty());
            EXPECT_EQ(rec.stored.front(), std::make_pair(c.to, true)) << "stored with the cloud copy";
            EXPECT_NE(rt().screens.currentScreen(), "PopupTestScreen");
            // Steps until the new flow reaches the stage selection, so the test doesn't depend on
            // how long the way there takes, up to the limit.
            ASSERT_TRUE(host->StepUntil([&] { return rt().screens.currentScreen() == "SelectStage"; }, 6))
                << "the flow starts again";
            // Both the stored language and the one the running game uses must have changed.
            EXPECT_EQ(store()->GetCountryType(), c.to);
            EXPECT_EQ(game().country.currCountryType(), c.to);
            // The screens built after the restart speak the new language.
            rt().screens.LoadScreen("PopupTestScreen");
            host->Step(2);
            EXPECT_EQ(Tutorial()->t1Texts[0]->text, c.firstLetter);
            EXPECT_EQ(Credit()->buttons[size_t(int(c.to) - 1)]->colors.normalColor,
                      GameColor::hexToColor("AF6400"));
        } else {
            EXPECT_TRUE(rec.stored.empty()) << "nothing stored";
            // Five more frames give a late restart the time to show.
            host->Step(5);
            EXPECT_EQ(rt().screens.currentScreen(), "PopupTestScreen") << "no restart";
            EXPECT_EQ(game().country.currCountryType(), c.from);
            EXPECT_EQ(popups()->popupStack(), (std::vector<PopupType>{PopupType::CreditPopup}));
        }
        // rec ends with this round, so the services must stop referring to it first.
        rt().services.Provide<PlayerSettingsStore>(rec.real);
        Restart();
    }
}

TEST_F(TutorialCredit, TheCloudSectionFollowsThePlatform) {
    const struct {
        const char* platform;
        bool buttonShown;
        // With the button hidden, the description moves 60 units, from -20 to 40.
        float descY;
        const char* desc;
        const char* label;
        const char* nestedSection;
    } cases[] = {
        {"android", true, -20, "gameDataSyncDesc_And", "checkCloudActivation_And", "AndroidSection"},
        {"ios", false, 40, "gameDataSyncDesc_iOS", "checkCloudActivation_iOS", "IosSection"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        Options o;
        o.platform = c.platform;
        Open(o);
        CreditPopup* credit = Credit();
        const Localization& l = rt().services.Get<Localization>();
        EXPECT_EQ(credit->_activateCheckButton->activeSelf(), c.buttonShown);
        EXPECT_EQ(credit->_buttonDescText->rect().anchoredPosition, (Vec2{0, c.descY}));
        EXPECT_EQ(credit->_buttonDescText->text, l.GetTerm(c.desc));
        EXPECT_EQ(credit->_checkButtonText->text, l.GetTerm(c.label));
        EXPECT_NE(credit->_buttonDescText->text, c.desc) << "the term has a text";
        popups()->ShowPopup(PopupType::CreditPopup);
        host->StepSeconds(0.3f);
        MaybeScreenshot(*host, std::string("credits_") + c.platform);
        // The nested popup is reached through the settings popup and bypasses the popup stack, so
        // its state is asked of it directly.
        CheckCloudActivatePopup* nested = credit->_checkCloudActivatePopup.get();
        ASSERT_NE(nested, nullptr);
        EXPECT_FALSE(nested->isShown()) << "prepared hidden";
        // Called directly because ios has no visible button to tap.
        credit->OnPressedCheckCloudActvationButton();
        EXPECT_TRUE(nested->isShown());
        EXPECT_TRUE(nested->object()->Find(c.nestedSection)->activeSelf());
        EXPECT_EQ(popups()->popupStack(), (std::vector<PopupType>{PopupType::CreditPopup}))
            << "not on the stack";
        host->StepSeconds(0.3f);
        MaybeScreenshot(*host, std::string("credits_cloud_") + c.platform);
        nested->OnPressedCloseButton();
        EXPECT_FALSE(nested->isShown());
        Restart();
    }
}

TEST_F(TutorialCredit, TheVersionLineIsTheAppsVersion) {
    Open();
    CreditPopup* credit = Credit();
    // With an empty version the next line would pass on the bare label.
    EXPECT_FALSE(rt().device.version.empty());
    EXPECT_EQ(credit->_versionText->text, "Version v" + rt().device.version);
    rt().device.version = "1.2.3";
    // SetTexts builds the line, so it is called again after the version has changed.
    credit->SetTexts();
    EXPECT_EQ(credit->_versionText->text, "Version v1.2.3");
    EXPECT_EQ(credit->creditPeopleText->font, "englishFont");
    EXPECT_EQ(credit->creditPeopleText->text, rt().services.Get<Texts>().Get("creditPeople"));
}

TEST_F(TutorialCredit, OnAJapanesePhoneTheCreditsTakeTheJapaneseFont) {
    Open();
    // The phone's own language, not the content language, picks this font; the game stays as
    // opened.
    rt().device.systemLanguage = SystemLanguage::Japanese;
    Credit()->SetTexts();
    EXPECT_EQ(Credit()->creditPeopleText->font, "japanFont");
    rt().device.systemLanguage = SystemLanguage::Korean;
    // Going on to another language must set the font again, not leave the Japanese one from the
    // last call.
    Credit()->SetTexts();
    EXPECT_EQ(Credit()->creditPeopleText->font, "englishFont") << "every other phone the English one";
}

// A desktop's how-to names its keys, in the interface language; a phone's has none to name.
TEST_F(TutorialCredit, TheTutorialNamesTheKeysOnADesktopOnly) {
    const struct {
        const char* platform;
        const char* lang;
        const char* line; // nullptr: no keys line
    } cases[] = {
        {"desktop", "en-US", "Esc: back, close, quit · Wheel: scroll"},
        {"desktop", "fr-FR", "Échap : retour, fermer, quitter · Molette : défiler"},
        {"android", "en-US", nullptr},
        {"ios", "en-US", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.lang);
        Options o;
        o.platform = c.platform;
        o.lang = c.lang;
        Open(o);
        // On a phone the line is not made at all, so Find gives null rather than a hidden object.
        Object* keys = Tutorial()->object()->Find("KeysLine");
        if (c.line) {
            ASSERT_NE(keys, nullptr);
            EXPECT_EQ(keys->GetComponent<Text>()->text, c.line);
            popups()->ShowPopup(PopupType::TutorialPopup);
            host->StepSeconds(0.3f);
            // True only when the popup above it is shown too, hence the ShowPopup before.
            EXPECT_TRUE(keys->activeInHierarchy());
            MaybeScreenshot(*host, std::string("tutorial_keys_") + c.lang);
        } else {
            EXPECT_EQ(keys, nullptr);
        }
        Restart();
    }
}
