// Texts and icons of the play screens and popups that ran into each other, checked on the laid-out
// tree in the languages and sizes where they did. With BV_SCREENSHOT_DIR set each case also writes a
// picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LaidOut.h"
#include "Scenario.h"
#include "cloud/CheckCloudActivatePopup.h"
#include "frame/CountryManager.h"
#include "frame/ScreenFlow.h"
#include "gameui/BasePopup.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "levelselect/Brimvale.h"
#include "levelselect/LevelButton.h"
#include "levelselect/SelectLevelController.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/InGameController.h"
#include "puzzle/model/StageMapManager.h"
#include "result/ResultScene.h"
#include "stageselect/CreditPopup.h"

using namespace laidout;

namespace {
// The whole game on a device, brought to the stage select.
struct Game {
    // Boots the game in a fresh data folder and steps it until the stage select is the current
    // screen, so each case starts from the same place. Steps are counted in frames by the host,
    // not in real time, and a case must go through this object before it reads the tree.
    Game(const std::string& lang, int w = 1080, int h = 1920, const std::string& platform = "android",
         bool settingsCloud = false) {
        // The data path is read here, in the constructor's body, when the members have already
        // been built.
        HostOptions o = PhoneOptions(lang, data.path, w, h);
        o.platform = platform;
        o.settingsCloud = settingsCloud;
        host = std::make_unique<HeadlessHost>(o, BootGame);
        // Set before the first step, so that work begun while the game boots is already waited for
        // in its own frame and the layout does not depend on timing.
        if (settingsCloud) host->WaitForWorkEachFrame(true);
        host->Step(2);
        // A fresh start may ask for a language. Buttons that are not in the tree are passed over,
        // so the loop does nothing when the question is not asked.
        for (const char* b : {"KoreanButton", "JapaneseButton", "EnglishButton"})
            if (Object* o = rt().FindObject(b)) host->Tap(o);
        host->StepUntil([&] { return rt().screens.currentScreen() == "SelectStage"; }, 5);
        // One more frame after the screen's name has changed, before a test touches the new
        // screen.
        host->Step();
        // Makes picture names differ between cases, such as "ru-RU_1080x1920_android". It does not
        // carry the settings file, so cases that differ only in that need a suffix of their own.
        tag = lang + "_" + std::to_string(w) + "x" + std::to_string(h) + "_" + platform;
    }
    Runtime& rt() { return host->runtime(); }
    GameContext& game() { return GameContext::Of(rt()); }
    PopupManager& popups() { return game().popups; }
    ScreenFlow& flow() { return game().Get<ScreenFlow>(); }
    // Steps first and renders last, so that measurements taken afterwards see the state the last
    // frame left. Call it after a change of popup, scroll position or screen and before reading a
    // rectangle.
    void Settle(int frames = 40) {
        host->Step(frames);
        host->Render();
    }
    // Pops from the top of the stack and gives each popup four frames to go, which also catches
    // one that opens as another closes. The limit of six rounds keeps a popup that will not leave
    // from hanging the test.
    void CloseAll() {
        for (int i = 0; i < 6 && !popups().popupStack().empty(); ++i) {
            popups().PopHidePopup();
            host->Step(4);
        }
    }
    // Does nothing when the variable is unset or empty. The name needs no ending, as the tag and
    // ".png" are added here.
    void Picture(const std::string& name) {
        if (const char* d = std::getenv("BV_SCREENSHOT_DIR"); d && *d)
            host->Screenshot(std::string(d) + "/" + name + "_" + tag + ".png");
    }
    // Gives null when the root is null, when the path leads nowhere or when the object found has
    // no Text, so callers need a single check.
    Text* TextAtPath(Object* root, const char* path) {
        Object* o = root ? root->Find(path) : nullptr;
        return o ? o->GetComponent<Text>() : nullptr;
    }

    // Must stay declared before the host: members are built in this order and destroyed in
    // reverse, so the folder is there before the game starts and outlives it.
    TempDir data;
    std::unique_ptr<HeadlessHost> host;
    std::string tag;
};

// The screen in the same pixels as the measured rectangles. Its y runs upwards from the bottom
// edge: further down, a bar's lower edge is read as y and its upper edge as y + h.
Rect ScreenRect(Game& g) {
    return {0, 0, float(g.rt().device.screenWidth), float(g.rt().device.screenHeight)};
}
} // namespace

// The settings' cloud description, and the cloud check's, stay in their boxes and off their buttons.
TEST(LayoutFit, CloudDescriptionsStayAboveTheirButtons) {
    // A phone's texts, and a desktop's: with no cloud named, and mirroring to a folder (its path in the
    // text).
    const struct {
        const char* platform;
        const char* settings; // the player's settings file; none: the phone's cloud
    } setups[] = {{"android", nullptr},
                  {"desktop", "{}"},
                  {"desktop", R"({"cloud":{"folder":"/home/player/Nextcloud/Spiele/Brimvale-Spielstand"}})"}};
    for (const auto& setup : setups)
        for (const char* lang : {"ru-RU", "de-DE", "fr-FR", "es-ES", "pt-BR", "id-ID", "ja-JP", "en-US"}) {
            // Built before the game and therefore destroyed after it, so the settings are in place
            // from the first frame to the last. With the phone's setup the pointer stays empty.
            std::unique_ptr<PlayerSettings> settings;
            if (setup.settings) settings = std::make_unique<PlayerSettings>(setup.settings);
            const char* platform = setup.platform;
            // The last argument is true for both desktop setups, also for "{}" which names no
            // cloud, because it asks whether there is a settings file and not what it says.
            Game g(lang, 1080, 1920, platform, setup.settings != nullptr);
            const std::string what =
                std::string(platform) + (setup.settings ? setup.settings : "") + " " + lang;
            g.popups().ShowPopup(PopupType::CreditPopup);
            g.Settle();
            auto* credit = dynamic_cast<CreditPopup*>(g.popups().Popup(PopupType::CreditPopup));
            // A failed ASSERT returns from the whole test, so the remaining languages and setups
            // are not run; a failed EXPECT is noted and the loop goes on. ASSERT therefore guards
            // the pointers used below, EXPECT the measurements.
            ASSERT_NE(credit, nullptr) << what;
            Text* desc = credit->_buttonDescText.get();
            ASSERT_NE(desc, nullptr);
            // The area the drawn text takes up, compared next with the box laid out for it. A text
            // can overflow its box without the box changing, so comparing boxes alone would miss
            // it.
            const Rect ink = Ink(g.rt(), *desc);
            EXPECT_TRUE(Within(ink, Of(desc->object()), 2))
                << what << ": the description " << Describe(ink) << " leaves its box "
                << Describe(Of(desc->object()));
            // The button is not shown in each setup, and a hidden one cannot collide with the
            // text. Where it shows, at least 6 pixels must lie between them.
            if (Shows(credit->_activateCheckButton.get())) {
                EXPECT_GE(Gap(ink, Of(credit->_activateCheckButton.get())), 6)
                    << what << ": the description runs under its button";
            }
            // Both desktop setups share one tag, so the folder's picture needs its own name or it
            // would overwrite the other. The length tells them apart: "{}" has 2 characters, the
            // folder's text has more.
            g.Picture(std::string("settings") +
                      (setup.settings && std::string(setup.settings).size() > 2 ? "_folder" : ""));

            CheckCloudActivatePopup* check = credit->_checkCloudActivatePopup.get();
            ASSERT_NE(check, nullptr);
            // Calls the button's handler directly, so the check opens also where the button itself
            // is hidden.
            credit->OnPressedCheckCloudActvationButton();
            g.Settle();
            Text* detail = check->_andActivateText.get();
            // The text may be missing or hidden in a setup. Its checks are then skipped, but the
            // picture is still taken.
            if (detail && Shows(detail->object())) {
                const Rect d = Ink(g.rt(), *detail);
                EXPECT_TRUE(Within(d, Of(detail->object()), 2))
                    << what << ": the cloud check's text leaves its box";
                if (Shows(check->_googleLoginButton.get())) {
                    EXPECT_GE(Gap(d, Of(check->_googleLoginButton.get())), 6)
                        << what << ": the cloud check's text runs under its button";
                }
            }
            g.Picture(std::string("settings_cloud_check") +
                      (setup.settings && std::string(setup.settings).size() > 2 ? "_folder" : ""));
        }
}

// Popup titles keep clear of the close cross, stay on one line where a smaller size fits, and
// share one size on a screen unless a title needs a smaller one.
TEST(LayoutFit, PopupTitlesFitBesideTheCloseCrossAtOneSize) {
    enum class Where { Stage, Level, Play };
    for (const char* lang : {"en-US", "ja-JP", "ru-RU", "fr-FR", "de-DE", "id-ID", "ko-KR"})
        for (Where where : {Where::Stage, Where::Level, Where::Play}) {
            Game g(lang);
            SceneType scene = SceneType::SelectStage;
            if (where == Where::Level) {
                g.flow().ToLevelSelect({0, 0});
                scene = SceneType::SelectLevel;
            } else if (where == Where::Play) {
                // The record is set to level 5 before level 3 is played, so the level opened lies
                // behind the player's progress.
                g.game().store.SetLastStageLevel(0, 5);
                g.flow().PlayLevel({0, 3});
                scene = SceneType::InGame;
            }
            // Time for popups that open on arrival to appear, so that closing them next leaves an
            // empty stack and each title is measured with its popup alone.
            g.host->StepSeconds(0.5f);
            g.CloseAll();
            // One measured title: its popup's name, the pixel size it was drawn at, and the text
            // itself for measuring again once the sizes of the whole screen are known.
            struct Seen {
                std::string name;
                float px;
                bool fitsAt(Game& g, Text* t, float size) const {
                    TextStyle st = DrawnStyle(g.rt(), *t);
                    st.pixelSize = int(size);
                    st.wrap = false;
                    st.boxWidth = 0;
                    // With a little to spare: sizes are whole units, drawn in whole pixels.
                    return g.rt().text->Measure(t->text, st).x * 1.06f <= Of(t->object()).w;
                }
                Text* title;
            };
            std::vector<Seen> seen;
            for (PopupType type : g.popups().PopupsOf(scene)) {
                if (type == PopupType::StageClearPopup || type == PopupType::CollectDetailPopup) continue;
                // Looked up before it is shown, so that popups without a title are passed over
                // without being opened.
                BasePopup* p = g.popups().Popup(type);
                if (!p || !p->titleText) continue;
                g.popups().ShowPopup(type);
                g.Settle(20);
                Text* title = p->titleText.get();
                const std::string what =
                    std::string(lang) + " " + PopupTypeName(type) + " \"" + title->text + "\"";
                const Rect ink = Ink(g.rt(), *title);
                EXPECT_TRUE(Within(ink, Of(title->object()), 2))
                    << what << ": " << Describe(ink) << " leaves its box " << Describe(Of(title->object()));
                // Not each popup has a cross. Where there is one, 16 pixels must stay free between
                // it and the drawn title, not the title's box.
                if (Object* cross = p->object()->Find("CloseCross")) {
                    EXPECT_GE(Gap(ink, Of(cross)), 16) << what << " runs into the close cross";
                }
                // Two lines are accepted once the text has shrunk to 30 layout units or less. The
                // world scale turns units into pixels: at a scale of 0.5 a wrapped title may be
                // drawn at 15 pixels at most.
                if (Wraps(g.rt(), *title)) {
                    TextStyle st = DrawnStyle(g.rt(), *title);
                    EXPECT_LE(st.pixelSize, int(std::lround(30 * title->rect().WorldMatrix().ScaleY())))
                        << what << " wraps before it shrinks";
                }
                // The title's pointer is used again after its popup has been hidden, so this
                // relies on hidden popups staying alive with their text and box intact.
                seen.push_back({PopupTypeName(type), float(DrawnStyle(g.rt(), *title).pixelSize), title});
                g.Picture(std::string("title_") + PopupTypeName(type));
                // Hidden again before the next one opens, so that popups do not stack up over the
                // loop.
                g.popups().PopHidePopup();
                g.host->Step(4);
            }
            // With no titles gathered the loops below would check nothing and the test would pass.
            ASSERT_FALSE(seen.empty());
            float largest = 0;
            for (const Seen& s : seen)
                largest = std::max(largest, s.px);
            // A smaller title is accepted if the largest size would not fit it. With titles at 48,
            // 48 and 40 pixels, the third passes if its line at 48, margin included, is wider than
            // its box.
            for (const Seen& s : seen)
                if (s.px < largest) {
                    EXPECT_FALSE(s.fitsAt(g, s.title, largest))
                        << lang << " " << s.name << " is drawn at " << s.px << " px though " << largest
                        << " px fits, as the screen's other titles";
                }
        }
}

// The Hint and Watch captions keep clear of their icons and share one size.
TEST(LayoutFit, BarCaptionsClearTheirIconsAtOneSize) {
    for (const char* lang : {"en-US", "ja-JP", "ru-RU", "fr-FR", "ko-KR", "id-ID", "de-DE", "pt-BR"}) {
        Game g(lang);
        g.game().store.SetLastStageLevel(0, 5);
        g.flow().PlayLevel({0, 3});
        g.host->StepSeconds(0.5f);
        g.CloseAll();
        g.Settle();
        std::vector<int> sizes;
        // Sizes are added in this order, and a missing part ends the test before the comparison,
        // so both entries exist when they are read after the loop.
        for (const char* button : {"HintButton", "FreeCoinButton"}) {
            Object* b = g.rt().FindObject(button);
            ASSERT_NE(b, nullptr) << button;
            Text* caption = g.TextAtPath(b, "Caption");
            Object* icon = b->Find("Icon");
            ASSERT_TRUE(caption && icon);
            const std::string what = std::string(lang) + " " + button + " \"" + caption->text + "\"";
            const Rect ink = Ink(g.rt(), *caption);
            EXPECT_GE(Gap(ink, Of(icon)), 6)
                << what << ": " << Describe(ink) << " touches its icon " << Describe(Of(icon));
            // No slack here: the caption must lie wholly inside its button, while the gap to the
            // icon is checked apart from that.
            EXPECT_TRUE(Within(ink, Of(b), 0)) << what << " leaves its button";
            EXPECT_FALSE(Wraps(g.rt(), *caption)) << what << " wraps";
            sizes.push_back(DrawnStyle(g.rt(), *caption).pixelSize);
        }
        EXPECT_EQ(sizes[0], sizes[1]) << lang << ": the two captions differ in size";
        g.Picture("bar");
    }
}

// The level select's and the play screen's titles stand in the screen's middle, clear of the coins.
TEST(LayoutFit, ScreenTitlesAreCentredClearOfTheCoins) {
    const struct { int w, h; } sizes[] = {{1080, 1920}, {1080, 2340}, {720, 1280}};
    for (const auto& s : sizes)
        for (const char* lang : {"en-US", "ru-RU", "de-DE", "fr-FR"})
            for (bool inGame : {false, true}) {
                Game g(lang, s.w, s.h);
                // The longest numbers: the last level of the first stage, a stage of the second ten.
                const int last = g.game().stageMaps.GetStageLevelCount(0) - 1;
                g.game().store.SetLastStageLevel(0, last);
                // The play screen shows the last level of the first stage. The level select takes
                // stage index 11, or the last stage there is: with 5 stages, min(11, 4) gives
                // index 4.
                if (inGame)
                    g.flow().PlayLevel({0, last});
                else
                    g.flow().ToLevelSelect(
                        {std::min(11, g.game().stageMaps.GetStageCnt(g.game().country.currCountryType()) - 1),
                         0});
                g.host->StepSeconds(0.5f);
                g.CloseAll();
                g.Settle();
                const std::string what = std::string(lang) + " " + std::to_string(s.w) + "x" +
                                         std::to_string(s.h) + (inGame ? " play" : " levels");
                // The name alone is not enough to find the title: texts that are hidden, empty or
                // part of a popup are left out. Should several remain, the last one found is used.
                Text* title = nullptr;
                for (Text* t : All<Text>(g.rt()))
                    if (t->object()->name == "StageText" && Shows(t->object()) && !t->text.empty() &&
                        !t->object()->GetComponentInParent<BasePopup>())
                        title = t;
                ASSERT_NE(title, nullptr) << what;
                const Rect ink = Ink(g.rt(), *title);
                // The middle of the drawn text is compared, not that of its box, since a centred
                // box may hold text aligned to one side. On a 1080 pixel wide screen it must lie
                // between 537 and 543.
                EXPECT_NEAR(ink.x + ink.w / 2, s.w / 2.f, 3) << what << " \"" << title->text << "\"";
                CoinArea* coins = g.rt().FindComponent<CoinArea>();
                ASSERT_NE(coins, nullptr);
                EXPECT_GE(Gap(ink, Of(coins->object())), 8)
                    << what << " \"" << title->text << "\" " << Describe(ink) << " touches the coins "
                    << Describe(Of(coins->object()));
                if (Object* back = g.rt().FindObject("BackButton")) {
                    EXPECT_GE(Gap(ink, Of(back)), 8) << what << " touches the back button";
                }
                g.Picture(inGame ? "play_title" : "levels_title");
            }
}

// Level buttons scrolled up under the top bar are clipped at its lower edge, and a locked level's
// padlock keeps off its number.
TEST(LayoutFit, LevelButtonsStayBelowTheHeaderAndClearOfTheirLock) {
    const struct {
        const char* lang;
        int w, h;
    } cases[] = {{"en-US", 1080, 1920}, {"en-US", 1080, 2340}, {"ar", 1080, 1920},
                 {"ru-RU", 1080, 1920}, {"ja-JP", 720, 1280},  {"th-TH", 1080, 1920}};
    for (const auto& c : cases) {
        Game g(c.lang, c.w, c.h);
        g.game().store.SetLastStageLevel(0, 6);
        g.flow().ToLevelSelect({0, 6});
        g.host->StepSeconds(0.5f);
        g.CloseAll();
        auto* tower = g.rt().FindComponent<Brimvale>();
        ASSERT_NE(tower, nullptr);
        // Scrolled so that some levels pass under the bar.
        tower->levelScrollContent->rect().anchoredPosition.y = -300;
        // Just two frames, enough to lay out the position written above before the buttons are
        // measured.
        g.Settle(2);
        const std::string what = std::string(c.lang) + " " + std::to_string(c.w) + "x" + std::to_string(c.h);
        Object* bar = g.rt().FindObject("TopBar");
        ASSERT_NE(bar, nullptr);
        // With y running upwards this is the bar's lower edge, and anything with a greater y
        // reaches into the bar.
        const float barBottom = Of(bar).y;
        int under = 0, locked = 0;
        for (LevelButton* b : All<LevelButton>(g.rt())) {
            Object* o = b->object();
            if (!Shows(o)) continue;
            // Narrows the button's box to the part that can be seen, by cutting it with the box of
            // each masking ancestor and then with the screen. A button's own box ignores masks, so
            // without this a properly clipped button would count as showing over the bar.
            Rect r = Of(o);
            for (Object* p = o->parent(); p; p = p->parent())
                if (p->GetComponent<RectMask>()) r = r.Intersect(Of(p));
            r = r.Intersect(ScreenRect(g));
            // One pixel is allowed for rounding. With the bar's edge at 1700, a button from 1650
            // to 1800 counts if nothing clips it; under a mask that ends at 1700 its visible top
            // is 1700 and it does not.
            if (r.w > 0 && r.h > 0 && r.y + r.h > barBottom + 1) ++under;
            // The padlock and number are compared by their full boxes, so buttons scrolled out of
            // sight are checked as well.
            if (Object* lock = o->Find("Lock"); lock && Shows(lock) && b->levelText) {
                ++locked;
                const Rect ink = Ink(g.rt(), *b->levelText);
                EXPECT_GE(Gap(ink, Of(lock)), 3)
                    << what << ": the padlock of " << o->name << " covers \"" << b->levelText->text << "\"";
                EXPECT_TRUE(Within(ink, Of(o), 0))
                    << what << ": \"" << b->levelText->text << "\" leaves its button";
            }
        }
        // Makes sure the padlock check really ran; without a locked level in the tree it would
        // pass unnoticed.
        EXPECT_GT(locked, 0) << what;
        EXPECT_EQ(under, 0) << what << ": level buttons show over the top bar";
        g.Picture("level_buttons");
    }
}

// On the most crowded levels of Korean and Chinese the last answer row keeps a clear space above the
// button bar.
TEST(LayoutFit, AnswerRowsKeepClearOfTheButtonBar) {
    const struct {
        const char* lang;
        int w, h;
    } cases[] = {{"ko-KR", 1080, 1920},   {"ko-KR", 1536, 2048},   {"zh-Hans", 1080, 1920},
                 {"zh-Hans", 1536, 2048}, {"zh-Hant", 1080, 1920}, {"en-US", 1080, 1920}};
    for (const auto& c : cases) {
        Game g(c.lang, c.w, c.h);
        // The level with the most answers, the longest of those first.
        StageMapManager& maps = g.game().stageMaps;
        StageLevel crowded{0, 0};
        std::size_t most = 0, letters = 0;
        // Ends at the first stage without levels, or after twelve stages.
        for (int s = 0; maps.GetStageLevelCount(s) > 0 && s < 12; ++s)
            for (int l = 0; l < maps.GetStageLevelCount(s); ++l) {
                auto answers = maps.GetAnswer(s, l);
                std::size_t total = 0;
                for (auto& a : answers)
                    total += a.size();
                // The number of answers decides first, their summed length breaks a tie. After a
                // level with 12 answers of length 40 in total, one with 12 and 44 replaces it,
                // while one with 11 and 60 does not. On a full tie the earlier level stays.
                if (answers.size() > most || (answers.size() == most && total > letters)) {
                    most = answers.size();
                    letters = total;
                    crowded = {s, l};
                }
            }
        g.game().store.SetLastStageLevel(crowded.stageIdx, crowded.levelIdx);
        g.flow().PlayLevel(crowded);
        g.host->StepSeconds(0.5f);
        g.CloseAll();
        g.Settle();
        const std::string what = std::string(c.lang) + " " + std::to_string(c.w) + "x" + std::to_string(c.h) +
                                 " level " + std::to_string(crowded.stageIdx) + "/" +
                                 std::to_string(crowded.levelIdx);
        Object* bar = g.rt().FindObject("BottomBar");
        Object* list = g.rt().FindObject("AnswerList");
        ASSERT_TRUE(bar && list) << what;
        // Starts above any real position, so the first row image found replaces it.
        float lowest = 1e9f;
        std::vector<Object*> all;
        DrawOrder(list, all);
        // The list's own object is left out because its box is the area for the rows and may reach
        // lower than the last row does.
        for (Object* o : all)
            if (o != list && Shows(o) && o->GetComponent<Image>()) lowest = std::min(lowest, Of(o).y);
        const float barTop = Of(bar).y + Of(bar).h;
        // Pixels per layout unit, so the demand grows with the screen: at a scale of 1.5 the 24
        // units below mean 36 pixels.
        const float unit = bar->rect().WorldMatrix().ScaleY();
        EXPECT_GE(lowest - barTop, 24 * unit)
            << what << ": the last row stands " << lowest - barTop << " px above the bar";
        g.Picture("answers");
    }
}

// The cloud check opened over the settings: a dimming layer lies between the two, over the settings'
// own Close button.
TEST(LayoutFit, CloudCheckDimsTheSettingsUnderIt) {
    for (const char* platform : {"android", "desktop"}) {
        Game g("en-US", 1080, 1920, platform);
        g.popups().ShowPopup(PopupType::CreditPopup);
        g.Settle();
        auto* credit = dynamic_cast<CreditPopup*>(g.popups().Popup(PopupType::CreditPopup));
        ASSERT_NE(credit, nullptr);
        credit->OnPressedCheckCloudActvationButton();
        g.Settle();
        CheckCloudActivatePopup* check = credit->_checkCloudActivatePopup.get();
        Object* settingsClose = credit->object()->Find("CloseButton");
        Object* checkClose = check->object()->Find("CloseButton");
        ASSERT_TRUE(settingsClose && checkClose);
        std::vector<Object*> order;
        // Lists the popup's tree in the order it is drawn, so a later place in the list means
        // lying on top.
        DrawOrder(credit->object(), order);
        // An object's place in the drawing order. One that is not in the list gets the list's
        // length, which is past each real place.
        const auto at = [&](Object* o) { return std::find(order.begin(), order.end(), o) - order.begin(); };
        bool dimmed = false;
        for (Object* o : order) {
            auto* img = o->GetComponent<Image>();
            // A dimming layer is recognised by how it is drawn, not by its name: an image without
            // a sprite, shown, and at least 40% opaque.
            if (!img || !Shows(o) || img->color.a < 0.4f || !img->sprite.empty()) continue;
            // It must be drawn after the settings' Close and before the check, and cover that
            // button wholly. With the button at place 40 and the check at 53, a layer at 52
            // counts, while one at 30 would lie under the button.
            if (at(o) > at(settingsClose) && at(o) < at(check->object()) &&
                Within(Of(settingsClose), Of(o), 0))
                dimmed = true;
        }
        EXPECT_TRUE(dimmed) << platform << ": nothing dims the settings' Close under the cloud check";
        EXPECT_TRUE(Within(Of(check->object()), ScreenRect(g), 1)) << platform;
        g.Picture("cloud_check_over_settings");
        // Closing the check takes its dimming along.
        check->OnPressedCloseButton();
        // The list gathered before closing is walked again, so its objects must outlive the close;
        // whether they show is asked afresh. This time there is no upper limit on the place, so a
        // panel of the check itself left behind is reported too.
        g.Settle(4);
        for (Object* o : order)
            if (auto* img = o->GetComponent<Image>(); img && Shows(o) && img->color.a >= 0.4f &&
                                                      img->sprite.empty() && at(o) > at(settingsClose) &&
                                                      Within(Of(settingsClose), Of(o), 0))
                ADD_FAILURE() << platform << ": " << o->Path()
                              << " still covers the settings after the check closed";
    }
}

// The stage-clear popup stands on a panel: no text of the result view shows between its parts.
TEST(LayoutFit, StageClearPopupHidesTheResultBehindIt) {
    for (const char* lang : {"en-US", "de-DE"}) {
        Game g(lang);
        StageMapManager& maps = g.game().stageMaps;
        // The last level of the first stage, as finishing it is what brings up the stage-clear
        // popup.
        const int last = maps.GetStageLevelCount(0) - 1;
        g.game().store.SetLastStageLevel(0, last);
        g.flow().PlayLevel({0, last});
        g.host->StepSeconds(0.5f);
        g.CloseAll();
        auto* ctl = g.rt().FindComponent<InGameController>();
        ASSERT_NE(ctl, nullptr);
        // Goes straight to the result without solving the puzzle: the play view is hidden by hand
        // and the result view started in its place.
        ctl->inGameScene->SetActive(false);
        ctl->resultScene->InitResultScene();
        g.host->StepSeconds(1.2f); // past the stage-clear event
        BasePopup* popup = g.popups().Popup(PopupType::StageClearPopup);
        ASSERT_NE(popup, nullptr);
        // The test never opens this popup itself. It has to come up from the result view's own
        // course, or the checks below would measure a popup that is not there.
        ASSERT_TRUE(popup->isShown()) << lang;
        g.Settle(30);
        Object* card = popup->object()->Find("Card");
        ASSERT_NE(card, nullptr);
        std::vector<Object*> drawn;
        DrawOrder(popup->object(), drawn);
        // Areas that surely hide what is behind them: nearly opaque images without a sprite.
        // Images with a sprite are not counted, as a picture may have see-through parts.
        std::vector<Rect> opaque;
        for (Object* o : drawn)
            if (auto* img = o->GetComponent<Image>();
                img && Shows(o) && img->color.a >= 0.95f && img->sprite.empty())
                opaque.push_back(Of(o));
        std::vector<Text*> texts;
        ctl->resultScene->object()->GetComponentsInChildren<Text>(texts);
        for (Text* t : texts) {
            if (!Shows(t->object()) || t->text.empty()) continue;
            // Just the part of the text that lies behind the card matters; a result text beside
            // the card may stay visible.
            const Rect behind = Ink(g.rt(), *t).Intersect(Of(card));
            if (behind.w <= 0 || behind.h <= 0) continue;
            // One single area has to cover that part. A text lying half behind one panel and half
            // behind its neighbour is reported, even if the two together would hide it.
            const bool covered = std::any_of(opaque.begin(), opaque.end(),
                                             [&](const Rect& r) { return Within(behind, r, 0); });
            EXPECT_TRUE(covered) << lang << ": \"" << t->text << "\" shows through the stage-clear popup at "
                                 << Describe(behind);
        }
        g.Picture("stage_clear");
    }
}
