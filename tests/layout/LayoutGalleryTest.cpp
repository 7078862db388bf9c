// Every screen and popup in every interface language at the four screen sizes, read from the laid
// out tree by the layout check. Faults still known are listed in layout_faults.tsv: a new one fails,
// and so does a listed one that is gone. BV_LAYOUT_UPDATE=1 rewrites the list from what is found;
// BV_SCREENSHOT_DIR=folder writes a picture of each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LayoutCheck.h"
#include "LayoutFaultList.h"
#include "Scenario.h"
#include "app/AutoPlayer.h"
#include "cloud/CheckCloudActivatePopup.h"
#include "collection/CollectPopup.h"
#include "crosspromotion/CrossIntersitial.h"
#include "frame/CountryManager.h"
#include "frame/ScreenFlow.h"
#include "frame/Toast.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "puzzle/InGameController.h"
#include "puzzle/SolvingArea.h"
#include "puzzle/model/StageMapManager.h"
#include "result/ResultScene.h"
#include "rewards/NativeReviewManager.h"
#include "stageselect/CreditPopup.h"

namespace {
struct Size {
    int w, h;
};
// With the 15 languages below these make 60 cases, each a test of its own.
const Size kSizes[] = {{1080, 1920}, {1080, 2340}, {1536, 2048}, {720, 1280}};
// The columns of the texts table and a system language that picks each.
const std::pair<const char*, const char*> kLangs[] = {
    {"en", "en-US"}, {"af", "ar-SA"}, {"fr", "fr-FR"},    {"de", "de-DE"},    {"id", "id-ID"},
    {"ja", "ja-JP"}, {"ko", "ko-KR"}, {"pt", "pt-BR"},    {"ru", "ru-RU"},    {"es", "es-ES"},
    {"th", "th-TH"}, {"tr", "tr-TR"}, {"vi-VN", "vi-VN"}, {"zh-CN", "zh-CN"}, {"zh-TW", "zh-TW"}};

struct Case {
    Size size;
    // The column code names the case and its faults; `tag` is the system language the game is
    // started with.
    const char* lang;
    const char* tag;
    std::string SizeName() const { return std::to_string(size.w) + "x" + std::to_string(size.h); }
};

std::vector<Case> AllCases() {
    std::vector<Case> out;
    for (const Size& s : kSizes)
        for (const auto& [lang, tag] : kLangs)
            out.push_back({s, lang, tag});
    return out;
}

// Walks a game from its first start through every screen and popup, checking each.
class Tour {
public:
    // On "android" the whole game; on "desktop" what only the desktop shows.
    Tour(const Case& c, const std::string& platform)
        : case_(c), prefix_(platform == "desktop" ? "Desktop_" : "") {
        host_ = StartOn(platform, c.tag, data_.path, c.size.w, c.size.h);
        // An empty value counts as unset, and no pictures are written.
        if (const char* dir = std::getenv("BV_SCREENSHOT_DIR"); dir && *dir) dir_ = dir;
    }
    Runtime& rt() { return host_->runtime(); }
    GameContext& game() { return GameContext::Of(rt()); }
    PopupManager& popups() { return game().popups; }
    const std::string& Screen() { return rt().screens.currentScreen(); }
    std::vector<LayoutFault>& faults() { return faults_; }
    std::set<std::string>& looked() { return looked_; }

    // Checks what is on the screen now under the name `screen`, and pictures it.
    void Look(const std::string& name) {
        // The prefix keeps desktop faults apart from those of the same popup on the phone, as in
        // "Desktop_CreditPopup" and "CreditPopup"; without it both would share one key.
        const std::string screen = prefix_ + name;
        looked_.insert(screen);
        const Vec2 px{float(case_.size.w), float(case_.size.h)};
        for (LayoutFault& f : LayoutCheck::Find(rt(), px, {screen, case_.lang, case_.SizeName()}))
            faults_.push_back(std::move(f));
        if (!dir_.empty())
            host_->Screenshot(dir_ + "/" + screen + "_" + case_.lang + "_" + case_.SizeName() + ".png");
    }
    // Goes back at most 8 times, so a popup that does not close on back cannot hang the tour. The
    // 0.4 seconds after each press give a closing popup time to leave the stack.
    void CloseAll() {
        for (int i = 0; i < 8 && !popups().popupStack().empty(); ++i) {
            host_->PressBack();
            host_->StepSeconds(0.4f);
        }
    }
    // Shows a popup of the screen, looks at it and hides it again.
    void LookAtPopup(PopupType type, const std::string& prefix = "") {
        // A popup this screen does not have is skipped quietly; the test's list of names that must
        // be reached catches the ones that matter.
        BasePopup* p = popups().Popup(type);
        if (!p) return;
        popups().ShowPopup(type);
        // Lets the opening animation finish, as a popup still moving would be measured in the
        // wrong place.
        host_->StepSeconds(0.6f);
        Look(prefix + PopupTypeName(type));
        // The detail popup is reached only through a cell of the list, so the first one is tapped.
        // With no cells it is not looked at, and the test then reports "CollectDetailPopup" as not
        // reached.
        if (type == PopupType::CollectPopup) {
            auto* list = rt().FindComponent<CollectPopup>();
            if (list && !list->collectCellList.empty()) {
                host_->Tap(list->collectCellList[0]->GetButton()->object());
                host_->StepSeconds(0.6f);
                Look("CollectDetailPopup");
            }
        }
        // The cloud question opens from inside the credits, so it is looked at while they are
        // still up, and only where the credits have that popup.
        if (type == PopupType::CreditPopup)
            if (auto* credit = rt().FindComponent<CreditPopup>();
                credit && credit->_checkCloudActivatePopup) {
                credit->OnPressedCheckCloudActvationButton();
                host_->StepSeconds(0.6f);
                Look("CheckCloudActivatePopup");
            }
        // Closes the whole stack and not just `type`, since a second popup may have been opened on
        // top of it above.
        CloseAll();
    }

    // The stage select of the desktop: its quit question and its own cloud texts.
    void RunDesktop() {
        host_->StepSeconds(0.5f);
        // The language choice appears only for some languages, so a button that is not there is
        // passed over.
        for (const char* b : {"KoreanButton", "JapaneseButton"})
            if (Object* o = rt().FindObject(b)) host_->Tap(o);
        // A failed ASSERT leaves only this function; the test asks `HasFatalFailure` afterwards to
        // stop as well.
        ASSERT_TRUE(host_->StepUntil([&] { return Screen() == "SelectStage"; }, 10));
        host_->StepSeconds(1.0f);
        // Popups that opened by themselves at the start would otherwise lie over the ones looked
        // at next.
        CloseAll();
        for (PopupType type : {PopupType::AskQuitPopup, PopupType::CreditPopup})
            LookAtPopup(type);
    }

    // Walks the game in an order where each part starts from the screen the one before left:
    // language choice, stage select with its popups, review, cross promotion, level select, one
    // level per grid size, then a cleared level. Popups are closed between the parts so that none
    // covers the next screen.
    void Run() {
        // The first start: the language choice of Korean and Japanese phones.
        host_->StepSeconds(0.5f);
        for (const char* b : {"KoreanButton", "JapaneseButton"})
            if (Object* o = rt().FindObject(b)) {
                // Looked at before the tap, which takes the choice away; the `break` then keeps
                // the second button from being pressed too.
                Look("LanguageChoice");
                host_->Tap(o);
                break;
            }
        ASSERT_TRUE(host_->StepUntil([&] { return Screen() == "SelectStage"; }, 10));
        host_->StepSeconds(1.0f);
        // Whatever popup the game opens by itself on arriving is checked under its own name before
        // it is closed.
        if (!popups().popupStack().empty()) Look(PopupTypeName(popups().popupStack().back()));
        CloseAll();
        Look("SelectStage");
        for (PopupType type : popups().PopupsOf(SceneType::SelectStage))
            LookAtPopup(type);

        game().Get<NativeReviewManager>().ShowNativeReview();
        host_->Step(4);
        Look("Review");
        if (Object* close = rt().FindObject(NativeReviewManager::kCloseButton)) host_->Tap(close);
        host_->Step(2);

        if (auto* inter = rt().FindComponent<NewCrossPromotion::CrossIntersitial>(true)) {
            // A plain picture made in memory, so the page has something to show without loading
            // anything. `argb` must hold width × height pixels, here 144.
            auto picture = std::make_shared<Picture>();
            picture->width = 9;
            picture->height = 16;
            picture->argb.assign(9 * 16, 0xFF3366AAu);
            inter->BindResources(
                std::make_shared<NewCrossPromotion::InterModel>(NewCrossPromotion::InterModel{
                    picture, "https://a.example/x", "https://b.example/y", "Quizlark", "3FB37F"}),
                true);
            host_->StepSeconds(0.6f);
            Look("CrossIntersitial");
            // Closed through its own handler, with time to go away before the level select is
            // opened.
            inter->OnPressedCloseButton();
            host_->StepSeconds(0.3f);
        }

        ScreenFlow& flow = rt().services.Get<ScreenFlow>();
        flow.ToLevelSelect({0, 0});
        ASSERT_TRUE(host_->StepUntil([&] { return Screen() == "SelectLevel"; }, 5));
        host_->StepSeconds(1.0f);
        CloseAll();
        Look("SelectLevel");
        LookAtPopup(PopupType::CoinAdPopup);

        // A level of each grid size, from the first stages of the content language.
        auto& maps = game().stageMaps;
        // `emplace` keeps the first level found for each grid size and ignores later ones. The
        // limit of 5 is tested only between stages, so the stage that brings the fifth size is
        // still read to its end.
        std::map<size_t, StageLevel> bySize;
        for (int s = 0; s < int(maps.GetStageCnt(game().country.currCountryType())) && bySize.size() < 5; ++s)
            for (int l = 0; l < maps.GetStageLevelCount(s); ++l)
                bySize.emplace(maps.GetStageMap(s, l).size(), StageLevel{s, l});
        // The in-game popups and the toast are checked in one level only. The map is sorted by
        // size, so that is the smallest grid, or the next one if the smallest could not be opened.
        bool first = true;
        for (const auto& [n, at] : bySize) {
            flow.PlayLevel(at);
            // A level that does not open is left out instead of ending the tour; the test still
            // insists on "InGame_6x6".
            if (!host_->StepUntil(
                    [&] { return Screen() == "InGame" && rt().FindComponent<InGameController>(); }, 5))
                continue;
            host_->StepSeconds(0.8f);
            // Some levels open a popup by themselves; it is checked first, then closed so that the
            // grid can be read uncovered.
            if (!popups().popupStack().empty())
                Look("InGame_" + std::string(PopupTypeName(popups().popupStack().back())));
            CloseAll();
            const std::string grid = std::to_string(n) + "x" + std::to_string(n);
            Look("InGame_" + grid);
            if (first) {
                for (PopupType type : popups().PopupsOf(SceneType::InGame))
                    if (type == PopupType::HintPopup || type == PopupType::ShowAdPopup ||
                        type == PopupType::TutorialPopup || type == PopupType::KoreanTuto ||
                        type == PopupType::SimpleChineseTuto || type == PopupType::TraditionalChineseTuto)
                        LookAtPopup(type, "InGame_");
                game().toasts.PushMessage("gameRule1");
                host_->StepSeconds(0.5f);
                Look("Toast");
                // Clears the queue so that the message does not show up in the levels that follow.
                game().toasts.ResetMessageQueue();
                first = false;
            }
        }
        // The result, then the stage clear: the last level of the first stage, cleared.
        const int last = maps.GetStageLevelCount(0) - 1;
        // Levels count from 0, so a stage of 20 levels ends at 19. The progress is set before the
        // level is opened, so that clearing it completes the stage.
        game().store.SetLastStageLevel(0, last);
        flow.PlayLevel({0, last});
        ASSERT_TRUE(host_->StepUntil(
            [&] { return Screen() == "InGame" && rt().FindComponent<InGameController>(); }, 5));
        host_->StepSeconds(0.8f);
        CloseAll();
        // Takes the strokes that solve the puzzle from the board itself, so the tour does not
        // depend on what the level contains.
        auto strokes = SolutionStrokes(*rt().FindComponent<InGameController>()->solvingArea);
        ASSERT_TRUE(strokes);
        for (const auto& s : *strokes) {
            // Adds the midpoint between neighbouring points, so that the finger moves in smaller
            // steps: points at 0, 100 and 200 become 0, 50, 100, 150 and 200.
            std::vector<Vec2> path{s.front()};
            for (size_t i = 1; i < s.size(); ++i)
                path.push_back(Lerp(s[i - 1], s[i], 0.5f)), path.push_back(s[i]);
            host_->Stroke(path);
            host_->StepSeconds(0.1f);
        }
        ASSERT_TRUE(host_->StepUntil([&] { return rt().FindComponent<ResultScene>() != nullptr; }, 10));
        host_->StepSeconds(0.7f);
        Look("Result");
        // The result of the wait is not asserted; if no popup comes, the missing "StageClearPopup"
        // is reported by the test.
        host_->StepUntil([&] { return !popups().popupStack().empty(); }, 3);
        host_->StepSeconds(0.8f);
        if (!popups().popupStack().empty()) Look(PopupTypeName(popups().popupStack().back()));
    }

private:
    Case case_;
    std::string prefix_;
    // Declared before the host, so the data folder outlives the game that uses it: members are
    // destroyed in reverse order.
    TempDir data_;
    std::unique_ptr<HeadlessHost> host_;
    std::string dir_;
    std::vector<LayoutFault> faults_;
    std::set<std::string> looked_;
};

class Layout : public testing::TestWithParam<Case> {};
} // namespace

// Runs both tours for one size and language, joins what they found and compares it with the listed
// lines of that size and language. In update mode it writes the list instead of comparing.
TEST_P(Layout, EveryScreenFitsAndReads) {
    const Case& c = GetParam();
    Tour tour(c, "android");
    tour.Run();
    // An ASSERT inside `Run` returns only from `Run`, so without this the test would go on with
    // half a tour and report its listed faults as gone.
    if (HasFatalFailure()) return;
    Tour desktop(c, "desktop");
    desktop.RunDesktop();
    if (HasFatalFailure()) return;
    tour.faults().insert(tour.faults().end(), desktop.faults().begin(), desktop.faults().end());
    tour.looked().insert(desktop.looked().begin(), desktop.looked().end());
    // Parts of the tour are skipped when something is missing, so this makes sure that no faults
    // does not simply mean nothing was looked at.
    for (const char* must :
         {"SelectStage", "ShopPopup", "CreditPopup", "CollectPopup", "CollectDetailPopup", "SelectLevel",
          "Result", "StageClearPopup", "InGame_HintPopup", "InGame_ShowAdPopup", "InGame_6x6", "Toast",
          "Desktop_AskQuitPopup", "Desktop_CreditPopup"})
        EXPECT_TRUE(tour.looked().count(must)) << must << " was not reached";
    const std::string sizeName = c.SizeName();
    // Language and size together pick the lines of this case alone, so cases running side by side
    // never replace each other's lines.
    auto mine = [&](const LayoutFault& f) { return f.lang == c.lang && f.size == sizeName; };
    const LayoutFaultList list(BV_SOURCE_DIR "/tests/layout/layout_faults.tsv");
    if (const char* u = std::getenv("BV_LAYOUT_UPDATE"); u && std::string(u) == "1") {
        ASSERT_TRUE(list.Rewrite(tour.faults(), mine));
        return;
    }
    const std::set<std::string> listed = list.Listed(mine);
    std::set<std::string> found;
    for (const LayoutFault& f : tour.faults()) {
        // The key leaves out the detail, so a known fault that grows or shrinks by a few pixels
        // still matches its line.
        found.insert(f.Key());
        EXPECT_TRUE(listed.count(f.Key()))
            << "new layout fault: " << f.screen << " " << f.lang << " " << f.size << " " << f.element << ": "
            << f.kind << " (" << f.detail << ")";
    }
    // The other direction: a fault that was cured has to leave the list, or it could come back
    // unnoticed.
    for (const std::string& key : listed)
        EXPECT_TRUE(found.count(key))
            << "listed layout fault no longer found (take it off the list): " << key;
}

INSTANTIATE_TEST_SUITE_P(All, Layout, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             // GoogleTest does not allow a hyphen in a parameter's name, so
                             // "720x1280_vi-VN" becomes "720x1280_vi_VN".
                             std::string name = info.param.SizeName() + "_" + info.param.lang;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });
