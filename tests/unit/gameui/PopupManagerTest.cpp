// The popup stack over its dimming layer, the kinds each screen builds, the special shows, the F key
// and the back key.
#include <algorithm>
#include <set>

#include "PopupScreen.h"
#include "blocks/AnswerCell.h"
#include "blocks/AnswerCellRoot.h"
#include "collection/CollectDetailPopup.h"
#include "crosspromotion/CrossPromotionViews.h"
#include "platform/services/Texts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayerStack.h"
#include "puzzle/model/CollectingManager.h"
#include "rewards/ShopPopup.h"
#include "tutorials/InterstitialTutoPopup.h"
#include "tutorials/TutorialPopup.h"

using namespace popuptest;

namespace {
using Stack = std::vector<PopupType>;
using Kinds = std::set<PopupType>;

// Adds nothing to the shared fixture; the separate type gives these tests their own suite name.
struct PopupStack : PopupScreenTest {};
} // namespace

TEST_F(PopupStack, TheShopShownTwiceNeedsTwoClosesAndTheDimmingGoesWithTheSecond) {
    Open();
    // There is one shop object, but each show adds an entry to the stack, so each close takes away
    // one entry and the popup stays up until the last is gone.
    popups()->ShowPopup(PopupType::ShopPopup);
    popups()->ShowPopup(PopupType::ShopPopup);
    EXPECT_EQ(popups()->popupStack(), (Stack{PopupType::ShopPopup, PopupType::ShopPopup}));
    EXPECT_TRUE(DimmingOn());

    popups()->PopHidePopup();
    EXPECT_EQ(popups()->popupStack(), (Stack{PopupType::ShopPopup}));
    EXPECT_TRUE(DimmingOn()) << "one shop is still on the stack";
    popups()->PopHidePopup();
    EXPECT_TRUE(popups()->popupStack().empty());
    EXPECT_FALSE(DimmingOn());
    EXPECT_FALSE(popups()->Popup(PopupType::ShopPopup)->isShown());

    // Cleared so that the message can come only from the close on the empty stack, which logs and
    // changes nothing.
    log.Clear();
    popups()->PopHidePopup();
    EXPECT_TRUE(log.Contains("Popup Stack count is 0"));
    EXPECT_TRUE(popups()->popupStack().empty());
}

TEST_F(PopupStack, TheCloudQuestionComesWithoutDimmingAndLeavesNone) {
    Open();
    popups()->ShowPopup(PopupType::AskCloudSyncPopup);
    EXPECT_EQ(popups()->popupStack(), (Stack{PopupType::AskCloudSyncPopup}));
    EXPECT_TRUE(popups()->Popup(PopupType::AskCloudSyncPopup)->isShown());
    // Checked after the show and again after the close, because either one could wrongly turn the
    // layer on.
    EXPECT_FALSE(DimmingOn());
    popups()->PopHidePopup();
    EXPECT_FALSE(DimmingOn());
}

TEST_F(PopupStack, TheDimmingFadesInFromClearOverAFewFrames) {
    Open();
    popups()->ShowPopup(PopupType::ShopPopup);
    // The fade runs its first step at once with the frame's time, then once per frame.
    const float perStep = kFrame / PopupManager::kDimFadeSeconds;
    // The colour is read before the frame is stepped, because ShowPopup has already run the first
    // part of the fade. At step n the alpha is 0.7 × n × perStep, and the min holds it at 0.7 once
    // the fade time has passed.
    for (int step = 1; step <= 12; ++step) {
        Color c = popups()->dimming->color;
        EXPECT_EQ(c.r + c.g + c.b, 0) << "black";
        EXPECT_NEAR(c.a, 0.7f * std::min(1.f, perStep * float(step)), 1e-4) << "step " << step;
        host->Step();
    }
    // Closed and shown again with no frame between, while the layer was still dark. The alpha has
    // to be that of a first step and not go on from where it stood.
    popups()->PopHidePopup();
    popups()->ShowPopup(PopupType::ShopPopup);
    EXPECT_NEAR(popups()->dimming->color.a, 0.7f * perStep, 1e-4) << "every show starts from clear";
}

TEST_F(PopupStack, EachScreenBuildsItsOwnKindsHiddenAndNothingElse) {
    // In the level, the eight common kinds come with each of these contents, and Korean and the
    // two Chinese ones add a single notice of their own. The stage select adds SettingTuto on a
    // first start only, and Loading builds nothing.
    const struct {
        SceneType scene;
        CountryType content;
        bool firstStart;
        Kinds want;
    } cases[] = {
        {SceneType::InGame,
         CountryType::English,
         false,
         {PopupType::HintPopup, PopupType::ShopPopup, PopupType::TutorialPopup, PopupType::StageClearPopup,
          PopupType::ShowAdPopup, PopupType::CollectPopup, PopupType::CollectDetailPopup,
          PopupType::AskCloudSyncPopup}},
        {SceneType::InGame,
         CountryType::Korean,
         false,
         {PopupType::HintPopup, PopupType::ShopPopup, PopupType::TutorialPopup, PopupType::StageClearPopup,
          PopupType::ShowAdPopup, PopupType::CollectPopup, PopupType::CollectDetailPopup,
          PopupType::AskCloudSyncPopup, PopupType::KoreanTuto}},
        {SceneType::InGame,
         CountryType::SimpleChniese,
         false,
         {PopupType::HintPopup, PopupType::ShopPopup, PopupType::TutorialPopup, PopupType::StageClearPopup,
          PopupType::ShowAdPopup, PopupType::CollectPopup, PopupType::CollectDetailPopup,
          PopupType::AskCloudSyncPopup, PopupType::SimpleChineseTuto}},
        {SceneType::InGame,
         CountryType::TraditionalChniese,
         false,
         {PopupType::HintPopup, PopupType::ShopPopup, PopupType::TutorialPopup, PopupType::StageClearPopup,
          PopupType::ShowAdPopup, PopupType::CollectPopup, PopupType::CollectDetailPopup,
          PopupType::AskCloudSyncPopup, PopupType::TraditionalChineseTuto}},
        {SceneType::SelectLevel,
         CountryType::English,
         false,
         {PopupType::ShopPopup, PopupType::CoinAdPopup, PopupType::AskCloudSyncPopup}},
        {SceneType::SelectStage,
         CountryType::English,
         false,
         {PopupType::ShopPopup, PopupType::TutorialPopup, PopupType::CreditPopup, PopupType::CollectPopup,
          PopupType::AskCloudSyncPopup}},
        {SceneType::SelectStage,
         CountryType::Japanese,
         true,
         {PopupType::ShopPopup, PopupType::TutorialPopup, PopupType::CreditPopup, PopupType::CollectPopup,
          PopupType::AskCloudSyncPopup, PopupType::SettingTuto}},
        {SceneType::Loading, CountryType::English, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(SceneTypeName(c.scene)) + " " + CountryTypeName(c.content));
        Options o;
        o.scene = c.scene;
        o.content = c.content;
        o.firstStart = c.firstStart;
        Open(o);
        Kinds built;
        for (auto& [type, popup] : popups()->popupDic) {
            ASSERT_TRUE(popup);
            built.insert(type);
            BasePopup* p = popup.get();
            // Hiding is the group's work: alpha 0 makes the popup invisible and blocksRaycasts
            // false lets touches pass. Because the object stays active, isShown tells whether a
            // popup is open and activeSelf does not.
            auto* group = p->object()->GetComponent<CanvasGroup>();
            ASSERT_NE(group, nullptr) << PopupTypeName(type);
            EXPECT_TRUE(p->object()->activeSelf()) << PopupTypeName(type) << " stays active while hidden";
            EXPECT_EQ(group->alpha, 0) << PopupTypeName(type);
            EXPECT_FALSE(group->blocksRaycasts) << PopupTypeName(type) << " lets touches through";
            EXPECT_FALSE(p->isShown());
            if (type == PopupType::SettingTuto) {
                // Drawn over the cross-promotion views too, since it hears the back key before them.
                Object* layer = p->object()->parent();
                // The layer has no parent, so it is a canvas root of its own and its sorting order
                // counts against the cross-promotion canvases instead of within the popup root.
                ASSERT_EQ(layer->parent(), nullptr);
                auto* canvas = layer->GetComponent<Canvas>();
                ASSERT_NE(canvas, nullptr);
                EXPECT_GT(canvas->sortingOrder, NewCrossPromotion::kCrossViewsOrder);
            } else {
                EXPECT_EQ(p->object()->parent(), popups()->popupRoot.get());
            }
        }
        // Comparing the whole sets catches a kind too many as well as one missing.
        EXPECT_EQ(built, c.want);
        Object* root = popups()->popupRoot.get();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->parent(), screen->object());
        // This index and the next check together fix the drawing order: the screen, then the
        // dimming, then the popups.
        EXPECT_EQ(root->GetSiblingIndex(), screen->object()->childCount() - 1) << "drawn over the screen";
        EXPECT_EQ(root->GetChild(0), popups()->dimming->object()) << "the dimming lies behind every popup";
        EXPECT_FALSE(DimmingOn());
        EXPECT_FALSE(log.Contains("Not Initialize")) << "every kind of the screen has its template";
        // Ends this run before the next row opens another.
        host.reset();
    }
}

TEST_F(PopupStack, AKindTheScreenDidNotBuildLogsItsNameAndChangesNothing) {
    // Each row asks for a kind its screen lacks for a reason of its own: no first start, content
    // in another language, a kind that belongs to the level, and LackCoinPopup, which none of the
    // screens in the test above builds.
    const struct {
        SceneType scene;
        CountryType content;
        PopupType shown;
    } cases[] = {
        {SceneType::SelectStage, CountryType::English, PopupType::SettingTuto}, // a later start
        {SceneType::InGame, CountryType::English, PopupType::KoreanTuto},
        {SceneType::SelectLevel, CountryType::English, PopupType::HintPopup},
        {SceneType::SelectStage, CountryType::English, PopupType::LackCoinPopup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PopupTypeName(c.shown));
        Options o;
        o.scene = c.scene;
        o.content = c.content;
        Open(o);
        // Opened first, so that a stack left alone can be told from one that was emptied.
        popups()->ShowPopup(PopupType::ShopPopup);
        log.Clear();
        popups()->ShowPopup(c.shown);
        EXPECT_TRUE(log.Contains(std::string(PopupTypeName(c.shown)) + " is Not Initialize!!"));
        EXPECT_EQ(popups()->popupStack(), (Stack{PopupType::ShopPopup}));
        // Both flags still read true. A notice that could not be shown must not count as seen, or
        // the player would miss it later.
        EXPECT_TRUE(store()->GetCanKoreanSpecialTuto()) << "nothing recorded";
        EXPECT_TRUE(store()->GetCanChineseSpecialTuto());
        host.reset();
    }
}

TEST_F(PopupStack, TheSpecialTutorialsAreRecordedAsSeenWhenShown) {
    // The two flags are the values expected after the show, where true means the notice may still
    // come. Both Chinese notices share one flag, so seeing the Simplified one uses up the
    // Traditional one too.
    const struct {
        CountryType content;
        PopupType shown;
        bool koreanLeft, chineseLeft;
    } cases[] = {
        {CountryType::Korean, PopupType::KoreanTuto, false, true},
        {CountryType::SimpleChniese, PopupType::SimpleChineseTuto, true, false},
        {CountryType::TraditionalChniese, PopupType::TraditionalChineseTuto, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(PopupTypeName(c.shown));
        Options o;
        o.scene = SceneType::InGame;
        o.content = c.content;
        Open(o);
        // Both must start as true, or a false after the show would prove nothing.
        ASSERT_TRUE(store()->GetCanKoreanSpecialTuto());
        ASSERT_TRUE(store()->GetCanChineseSpecialTuto());
        popups()->ShowPopup(c.shown);
        EXPECT_EQ(store()->GetCanKoreanSpecialTuto(), c.koreanLeft);
        EXPECT_EQ(store()->GetCanChineseSpecialTuto(), c.chineseLeft);
        EXPECT_TRUE(DimmingOn());
        host.reset();
        // The seen flags outlast the run in the data folder. Left there, the Chinese flag used up
        // by the second row would fail the third row's starting check. The host is reset first, so
        // the run that uses the folder is over.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
}

TEST_F(PopupStack, AOneTimeNoticeIsSwitchedOffWhenClosedAndClosesAtTheFirstTouch) {
    Options o;
    o.scene = SceneType::InGame;
    o.content = CountryType::Korean;
    Open(o);
    auto* notice = PopupOf<InterstitialTutoPopup>(PopupType::KoreanTuto);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->object()->activeSelf()) << "built active, hidden by its group";
    popups()->ShowPopup(PopupType::KoreanTuto);
    host->Step();
    EXPECT_TRUE(notice->object()->activeSelf());
    EXPECT_FALSE(notice->titleText->text.empty());
    TapPixel({100, 300}); // anywhere on the page
    EXPECT_TRUE(popups()->popupStack().empty());
    // Before the first show the notice is hidden by its group alone; after the close the object
    // itself is off. A check of isShown alone would not tell these two states apart.
    EXPECT_FALSE(notice->object()->activeSelf());
    EXPECT_FALSE(notice->isShown());
    EXPECT_FALSE(DimmingOn());
}

TEST_F(PopupStack, ATapOnTheDimmingClosesTheTopPopupButATapOnThePanelDoesNot) {
    Open();
    // Two popups are open, so a tap that closes just the top one can be told from one that closes
    // them all.
    popups()->ShowPopup(PopupType::CreditPopup);
    popups()->ShowPopup(PopupType::TutorialPopup);
    host->Step();
    Tap(FindIn(PopupType::TutorialPopup, "Pages"));
    EXPECT_EQ(popups()->popupStack().size(), 2u) << "the panel takes its own touches";
    // Pixel heights count from the bottom of the screen, so 60 is near its lower edge.
    TapPixel({540, 60}); // below the panels
    EXPECT_EQ(popups()->popupStack(), (Stack{PopupType::CreditPopup}));
    TapPixel({540, 60});
    EXPECT_TRUE(popups()->popupStack().empty());
    EXPECT_FALSE(DimmingOn());
}

TEST_F(PopupStack, TheTutorialOpensAtTheAskedPage) {
    Open();
    auto* tutorial = PopupOf<TutorialPopup>(PopupType::TutorialPopup);
    ASSERT_NE(tutorial, nullptr);
    // Pages count from 0, so page 2 is the third and its text has the key "tutorial3". The popup
    // and its scroll each keep a current index, and the two have to agree.
    ShowTutorialPopup(*popups(), 2);
    EXPECT_EQ(popups()->popupStack(), (Stack{PopupType::TutorialPopup}));
    EXPECT_TRUE(DimmingOn());
    EXPECT_EQ(tutorial->currIdx, 2);
    EXPECT_EQ(tutorial->snapScroll->currIdx, 2);
    EXPECT_EQ(tutorial->tutoDescs[2]->text, rt().services.Get<Texts>().Get("tutorial3"));
    // Closed from page 2 and then opened by the plain show, which has to go back to the first page
    // instead of keeping the last one.
    popups()->PopHidePopup();
    popups()->ShowPopup(PopupType::TutorialPopup);
    EXPECT_EQ(tutorial->currIdx, 0) << "the help button opens at the first page";
    EXPECT_EQ(tutorial->snapScroll->currIdx, 0);
    host->Step();
    Object* pages = FindIn(PopupType::TutorialPopup, "Pages");
    const Vec2 c = host->CenterOf(pages);
    // A drag of 400 pixels to the left across the middle of the pages, which brings in the next
    // one.
    host->Drag(c + Vec2{200, 0}, c - Vec2{200, 0});
    EXPECT_EQ(tutorial->currIdx, 1) << "a swipe turns the page";
}

TEST_F(PopupStack, TheSpecialShowsDoNothingWhereTheirPopupIsMissing) {
    Options o;
    // The level select builds neither the tutorial nor the category popup, so both special shows
    // have to cope with a popup that is not there.
    o.scene = SceneType::SelectLevel;
    Open(o);
    ShowTutorialPopup(*popups(), 1);
    ShowCollectDonePopup(*popups(), 0, nullptr);
    EXPECT_TRUE(popups()->popupStack().empty());
    EXPECT_FALSE(DimmingOn());
    // Opens the shop instead of the kind named LackCoinPopup, so it works on this screen, which
    // does build the shop.
    ShowLackCoinPopup(*popups());
    EXPECT_EQ(popups()->popupStack(), (Stack{PopupType::ShopPopup}));
}

TEST(CollectCountMark, DarkCountThenOrangeUntilCompleteThenAllOrange) {
    // An unfinished count has two coloured spans, the number dark and the "/8" orange. A finished
    // one is a single orange span, so 8 of 8 changes the shape of the markup and not just a
    // colour.
    EXPECT_EQ(CollectCountMark(0, 8), "<color=#3A3A3AFF>0</color><color=#BF7A00FF>/8</color>");
    EXPECT_EQ(CollectCountMark(7, 8), "<color=#3A3A3AFF>7</color><color=#BF7A00FF>/8</color>");
    EXPECT_EQ(CollectCountMark(8, 8), "<color=#BF7A00FF>8/8</color>");
    EXPECT_EQ(CollectCountMark(12, 12), "<color=#BF7A00FF>12/12</color>");
}

TEST_F(PopupStack, ACompletedCategoryShowsItsCountAndFreesTheWaitingGridWhenClosed) {
    Options o;
    o.scene = SceneType::InGame;
    Open(o);
    std::vector<std::string> words = game().collection.GetAllWordByIdx(0);
    // The test needs one word to collect and at least one more to stay closed.
    ASSERT_GE(words.size(), 2u);
    const std::string total = std::to_string(words.size());
    auto* detail = PopupOf<CollectDetailPopup>(PopupType::CollectDetailPopup);
    ASSERT_NE(detail, nullptr);
    // Stored before the popup is shown, since the popup's count and rows are made from the words
    // collected by then.
    store()->SetCollecting(words[0]);
    bool gridWaits = true; // the grid's wait for the popup, ended by what it hands in
    ShowCollectDonePopup(*popups(), 0, [&gridWaits] { gridWaits = false; });
    EXPECT_EQ(popups()->popupStack(), (Stack{PopupType::CollectDetailPopup}));
    EXPECT_TRUE(DimmingOn());
    EXPECT_EQ(detail->countText->text, "<color=#3A3A3AFF>1</color><color=#BF7A00FF>/" + total + "</color>");
    EXPECT_EQ(detail->titleText->text, game().collection.currCollectList[0].categoryName);
    EXPECT_TRUE(detail->isReward());
    ASSERT_EQ(detail->wordList.size(), 1u);
    EXPECT_EQ(detail->wordList[0]->text, words[0]) << "a collected word is written out";
    // Collected words and closed rows add up to the whole category, so one word written out leaves
    // size - 1 rows.
    ASSERT_EQ(detail->ansCellList.size(), words.size() - 1) << "the others are closed answer rows";
    // With words[0] collected, the first closed row belongs to the next word in the category's
    // order.
    EXPECT_EQ(detail->ansCellList[0]->myAnswer, words[1]);
    for (auto& cell : detail->ansCellList[0]->cellList)
        EXPECT_TRUE(cell->textObj->text.empty()) << "its letters stay hidden";

    popups()->PopHidePopup();
    EXPECT_FALSE(gridWaits) << "closing lets the level finish";

    // Starts at 1 because words[0] is already stored. After the loop the category is complete.
    for (size_t i = 1; i < words.size(); ++i)
        store()->SetCollecting(words[i]);
    // The same popup is shown again and has to work out its count afresh. It gets no callback this
    // time, so closing it must manage without one.
    ShowCollectDonePopup(*popups(), 0, nullptr);
    EXPECT_EQ(detail->countText->text, "<color=#BF7A00FF>" + total + "/" + total + "</color>");
    popups()->PopHidePopup();
}

// The F key is a developer's: a player's keyboard has one too, and the question it asks offers
// progress that does not exist.
TEST_F(PopupStack, TheFKeyAsksTheCloudQuestionWithoutDimmingOnlyWithDebug) {
    for (const std::string platform : {"desktop", "android"}) {
        Options o;
        o.platform = platform;
        Open(o);
        PressF();
        EXPECT_TRUE(popups()->popupStack().empty()) << platform << ": F does nothing without --debug";
        host.reset();
        // Only debug changes between the two runs, so the different answer to the same key comes
        // from that switch.
        o.debug = true;
        Open(o);
        PressF();
        EXPECT_EQ(popups()->popupStack(), (Stack{PopupType::AskCloudSyncPopup})) << platform;
        EXPECT_FALSE(DimmingOn());
        EXPECT_FALSE(PopupOf<BasePopup>(PopupType::AskCloudSyncPopup)->titleText->text.empty());
        host.reset();
    }
}

// ---- the back key ----

namespace {
struct BackKey : PopupScreenTest {
    // An overlay above the screen that closes itself on the back key, like a cross-promotion view.
    Object* PushCoveringOverlay() {
        Object* cover = UiBuild::CanvasRoot("Cover", 200);
        rt().layers->Push(cover);
        host->Step();
        return cover;
    }
};
} // namespace

TEST_F(BackKey, ClosesTheTopPopupBeforeTheScreensOwnBackAction) {
    Open();
    popups()->ShowPopup(PopupType::CreditPopup);
    popups()->ShowPopup(PopupType::ShopPopup);
    host->Step();
    // Counted after both popups have opened, so sounds made by opening them do not matter.
    const int touches = Count("sounds/touch.ogg");
    // Three presses go through three states: the first closes the shop, the second the credits,
    // and the third finds the stack empty and goes to the screen.
    Back();
    EXPECT_EQ(popups()->popupStack(), (Stack{PopupType::CreditPopup}));
    EXPECT_EQ(screen->backActions, 0);
    EXPECT_TRUE(log.Contains("POP HIDE POPUP by esc!"));
    EXPECT_EQ(Count("sounds/touch.ogg"), touches + 1);
    Back();
    EXPECT_TRUE(popups()->popupStack().empty());
    EXPECT_FALSE(DimmingOn());
    EXPECT_EQ(screen->backActions, 0);
    Back();
    EXPECT_EQ(screen->backActions, 1) << "with no popup open the key reaches the screen";
}

TEST_F(BackKey, AnOverlayAboveThePopupsHearsItFirstExceptWhileTheSettingTutorialIsOpen) {
    Options o;
    // SettingTuto is built on a first start only; without this the show below would just log and
    // leave the stack empty.
    o.firstStart = true;
    Open(o);
    // The setting tutorial goes before a covering view...
    popups()->ShowPopup(PopupType::SettingTuto);
    host->Step();
    // Pushed after the popup was opened, so the tutorial hears the key first even though the cover
    // is the newer and sits on the layer stack.
    Object* cover = PushCoveringOverlay();
    Back();
    EXPECT_TRUE(popups()->popupStack().empty());
    EXPECT_TRUE(cover->activeSelf()) << "the covering view stays for the next press";
    Back();
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_EQ(screen->backActions, 0);

    // ...any other popup after it.
    popups()->ShowPopup(PopupType::ShopPopup);
    host->Step();
    // A new cover is needed, because the first one has closed itself.
    cover = PushCoveringOverlay();
    Back();
    EXPECT_FALSE(cover->activeSelf());
    // The shop stays on the stack through the press that closes the cover, so one press closes one
    // thing.
    EXPECT_EQ(popups()->popupStack(), (Stack{PopupType::ShopPopup}));
    Back();
    EXPECT_TRUE(popups()->popupStack().empty());
    // Each of the four presses in this test was used up by a popup or a cover, so none reached the
    // screen.
    EXPECT_EQ(screen->backActions, 0);
}
