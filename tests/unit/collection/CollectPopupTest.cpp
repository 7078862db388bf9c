// The word collection's list and category detail on a screen that builds the stage select's
// popups: rows, icons and counts, the detail's layout, the list's own dimming.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "PopupScreen.h"
#include "blocks/AnswerCell.h"
#include "blocks/AnswerCellRoot.h"
#include "collection/CollectDetailPopup.h"
#include "collection/CollectPopup.h"
#include "collection/CollectTemplates.h"
#include "frame/GameColor.h"
#include "gameui/GameContext.h"
#include "platform/ui/Button.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/LetterText.h"

using namespace popuptest;

namespace {
struct Collect : PopupScreenTest {
    CollectPopup* List() { return PopupOf<CollectPopup>(PopupType::CollectPopup); }
    std::vector<std::string> Words(int idx) { return GameContext::Of(rt()).collection.GetAllWordByIdx(idx); }
    // Where each word of the shown detail went: its place and its scale.
    std::map<std::string, CollectWordPlace> Placed(CollectDetailPopup* d) {
        std::map<std::string, CollectWordPlace> out;
        for (auto& t : d->wordList)
            out[t->text] = {t->rect().localPosition().xy(), t->rect().localScale.x};
        for (auto& r : d->ansCellList)
            out[r->myAnswer] = {r->rect().localPosition().xy(), r->rect().localScale.x};
        return out;
    }
    float Alpha() { return List()->dimming->color.a; }
};
} // namespace

TEST(CollectWordScale, ShrinksFromSixLetters) {
    const struct {
        int letters;
        float scale;
    } cases[] = {{1, 0.6f}, {5, 0.6f}, {6, 0.5f}, {7, 0.45f}, {10, 0.3f}};
    for (const auto& c : cases)
        EXPECT_NEAR(CollectWordScale(c.letters), c.scale, 1e-5f) << c.letters << " letters";
}

// Words in two columns, in catalogue order as one reads (left, then right, line by line), from the
// start height down; collected words
// as texts at scale 1, the others as closed rows at their word's scale.
TEST_F(Collect, TheDetailLaysWordsOutByTheirCount) {
    Open();
    CollectDetailPopup* d = List()->detailPopup.get();
    ASSERT_NE(d, nullptr);
    const float L = d->leftPosX;
    std::vector<std::string> all = Words(0);
    ASSERT_GE(all.size(), 9u);
    store()->SetCollecting(all[1]);
    const struct {
        size_t n;
        float marginY;
        std::vector<Vec2> at;
    } cases[] = {
        {1, 0, {{0, 0}}},
        {3, 100, {{L, 50}, {-L, 50}, {L, -50}}},
        {9, 50, {{L, 100}, {-L, 100}, {L, 50}, {-L, 50}, {L, 0}, {-L, 0}, {L, -50}, {-L, -50}, {L, -100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        std::vector<std::string> words(all.begin(), all.begin() + long(c.n));
        d->ShowCollectDetailPouup(0, "", int(c.n), "", words, false, nullptr);
        EXPECT_FLOAT_EQ(d->marginY, c.marginY);
        auto placed = Placed(d);
        ASSERT_EQ(placed.size(), c.n);
        for (size_t i = 1; i < c.n; ++i) {
            const Vec2 before = placed[words[i - 1]].pos, at = placed[words[i]].pos;
            EXPECT_TRUE(at.y < before.y || (at.y == before.y && at.x > before.x))
                << words[i] << " reads after " << words[i - 1];
        }
        for (size_t i = 0; i < c.n; ++i) {
            const CollectWordPlace& p = placed[words[i]];
            EXPECT_FLOAT_EQ(p.pos.x, c.at[i].x) << words[i];
            EXPECT_FLOAT_EQ(p.pos.y, c.at[i].y) << words[i];
            const bool collected = i == 1;
            EXPECT_FLOAT_EQ(
                p.scale, collected ? 1.f : CollectWordScale(int(LetterText::SplitLetters(words[i]).size())))
                << words[i];
        }
        EXPECT_EQ(d->wordList.size(), c.n > 1 ? 1u : 0u);
        for (auto& r : d->ansCellList)
            for (auto& cell : r->cellList) {
                EXPECT_EQ(cell->blockBG->color, GameColor::hexToColor("ffc655"));
                EXPECT_TRUE(cell->textObj->text.empty());
            }
        List()->OnPresssDimming();
        EXPECT_TRUE(d->wordList.empty());
        EXPECT_TRUE(d->ansCellList.empty());
    }
}

// A 10-letter word draws its closed row at 0.3: 70 × 9 + 65 units wide before scaling.
TEST_F(Collect, ALongWordsRowIsScaledDown) {
    Open();
    CollectDetailPopup* d = List()->detailPopup.get();
    d->ShowCollectDetailPouup(0, "", 2, "", {"ABCDE", "ABCDEFGHIJ"}, false, nullptr);
    ASSERT_EQ(d->ansCellList.size(), 2u);
    EXPECT_NEAR(d->ansCellList[0]->rect().localScale.x, 0.6f, 1e-5f);
    EXPECT_NEAR(d->ansCellList[1]->rect().localScale.x, 0.3f, 1e-5f);
    EXPECT_EQ(d->ansCellList[1]->GetCellCount(), 10);
    EXPECT_FLOAT_EQ(d->ansCellList[1]->rootWidth, 70 * 9 + 65);
}

// Complete rows show the coloured icon plainly, the others the grey one half see-through; a
// stored list longer than the catalogue counts as complete.
TEST_F(Collect, RowsShowIconsAndCountsOfTheirCategory) {
    Open();
    const auto& list = GameContext::Of(rt()).collection.currCollectList;
    ASSERT_GE(list.size(), 3u);
    for (const std::string& w : Words(0))
        store()->SetCollecting(w);
    store()->SetCollecting(Words(1)[0]);
    for (const std::string& w : Words(2))
        store()->SetCollecting(w);
    store()->GetCollecting()[2].elementList.push_back("NOTAWORD");

    popups()->ShowPopup(PopupType::CollectPopup);
    CollectPopup* p = List();
    ASSERT_EQ(p->collectCellList.size(), list.size());
    EXPECT_FLOAT_EQ(p->collectCellParent->rect().sizeDelta.y, 135.f * float(list.size()));
    const std::vector<std::string> icons = CollectTemplates::CategoryIcons(CountryType::English, false);
    const std::vector<std::string> grey = CollectTemplates::CategoryIcons(CountryType::English, true);
    const std::string n0 = std::to_string(Words(0).size()), n1 = std::to_string(Words(1).size()),
                      n2 = std::to_string(Words(2).size());
    const struct {
        size_t row;
        bool complete;
        std::string count;
    } cases[] = {
        {0, true, "<color=#BF7A00FF>" + n0 + "/" + n0 + "</color>"},
        {1, false, "<color=#3A3A3AFF>1</color><color=#BF7A00FF>/" + n1 + "</color>"},
        {2, true, "<color=#BF7A00FF>" + n2 + "/" + n2 + "</color>"},
        {3, false,
         "<color=#3A3A3AFF>0</color><color=#BF7A00FF>/" + std::to_string(Words(3).size()) + "</color>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        CollectCell* cell = p->collectCellList[c.row].get();
        EXPECT_FLOAT_EQ(cell->rect().anchoredPosition.y, -135.f * float(c.row));
        EXPECT_EQ(cell->categoryText->text, list[c.row].categoryName);
        EXPECT_EQ(cell->GetCountString(), c.count);
        EXPECT_EQ(cell->iconImg->sprite, c.complete ? icons[c.row] : grey[c.row]);
        EXPECT_EQ(cell->iconImg->color, c.complete ? Color::White() : Color(1, 1, 1, 0.5f));
        EXPECT_EQ(cell->seeMoreText->text, "See more");
        EXPECT_EQ(cell->underLine->color, GameColor::hexToColor("996200"));
        EXPECT_EQ(cell->object()->Find("SeeMoreButton")->GetComponent<Image>()->color,
                  GameColor::hexToColor("996200"))
            << "the chevron";
    }
    // Counts follow the store at the next show.
    popups()->PopHidePopup();
    store()->SetCollecting(Words(3)[0]);
    popups()->ShowPopup(PopupType::CollectPopup);
    EXPECT_EQ(p->collectCellList[3]->GetCountString(),
              "<color=#3A3A3AFF>1</color><color=#BF7A00FF>/" + std::to_string(Words(3).size()) + "</color>");
}

// See more opens the category over the list without touching the popup stack; the list's dimming
// fades in to black at half opacity over 0.15 s, and a tap on it, the detail's own close or the
// back key closes the category only.
TEST_F(Collect, SeeMoreOpensTheCategoryOverTheDimmedList) {
    for (bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "close button" : "dimming");
        Open();
        popups()->ShowPopup(PopupType::CollectPopup);
        host->Step(12);
        CollectPopup* p = List();
        CollectDetailPopup* d = p->detailPopup.get();
        const int touches = Count("sounds/touch.ogg");
        host->Tap(p->collectCellList[1]->GetButton()->object());
        EXPECT_EQ(Count("sounds/touch.ogg"), touches + 1);
        EXPECT_TRUE(d->isShown());
        EXPECT_FALSE(d->isReward());
        EXPECT_EQ(popups()->popupStack(), (std::vector<PopupType>{PopupType::CollectPopup}));
        EXPECT_EQ(d->categoryText->text, GameContext::Of(rt()).collection.currCollectList[1].categoryName);
        EXPECT_EQ(d->countText->text, p->collectCellList[1]->GetCountString());
        EXPECT_EQ(d->mainIcon->sprite, p->grayCollectIcons[1]) << "nothing collected: the grey icon";
        EXPECT_EQ(d->ansCellList.size(), Words(1).size()) << "only closed rows";
        EXPECT_FALSE(d->collectRewardObj->activeSelf());
        EXPECT_EQ(d->bgTrs->rect().sizeDelta, CollectDetailPopup::kBgSize);

        // The fade, frame by frame on the scripted clock: the tap's frame made the first step.
        const Color black{0, 0, 0, 0};
        ASSERT_TRUE(p->dimming->object()->activeSelf());
        EXPECT_NEAR(Alpha(), 0.5f * kFrame / 0.15f, 1e-4f);
        host->Step();
        EXPECT_NEAR(Alpha(), 0.5f * 2 * kFrame / 0.15f, 1e-4f);
        host->Step(12);
        EXPECT_EQ(p->dimming->color, black.WithAlpha(0.5f));
        MaybeScreenshot(*host, "collect_detail");

        if (byClose)
            host->Tap(d->closeTrs.get());
        else
            TapPixel(host->CenterOf(p->collectCellList[5]->iconImg->object()));
        EXPECT_FALSE(d->isShown());
        EXPECT_FALSE(p->dimming->object()->activeSelf());
        EXPECT_TRUE(p->isShown()) << "the list stays";
        EXPECT_EQ(popups()->popupStack(), (std::vector<PopupType>{PopupType::CollectPopup}));
        EXPECT_TRUE(d->ansCellList.empty());

        // The back key with a category open closes the category first, then the list.
        host->Tap(p->collectCellList[0]->GetButton()->object());
        ASSERT_TRUE(d->isShown());
        Back();
        EXPECT_FALSE(d->isShown());
        EXPECT_FALSE(p->dimming->object()->activeSelf());
        EXPECT_TRUE(p->isShown()) << "the list stays";
        EXPECT_EQ(popups()->popupStack(), (std::vector<PopupType>{PopupType::CollectPopup}));
        Back();
        EXPECT_FALSE(p->isShown());
        EXPECT_TRUE(popups()->popupStack().empty());
        host.reset();
    }
}

// A tap anywhere on a row opens its category: the chevron, the caption and underline beside it,
// the emblem, the name and the count.
TEST_F(Collect, EveryPartOfARowOpensItsCategory) {
    Open();
    popups()->ShowPopup(PopupType::CollectPopup);
    host->Step(12);
    CollectPopup* p = List();
    CollectDetailPopup* d = p->detailPopup.get();
    const struct {
        const char* part;
        std::function<Object*(CollectCell&)> at;
    } parts[] = {
        {"chevron", [](CollectCell& c) { return c.GetButton()->object(); }},
        {"caption", [](CollectCell& c) { return c.seeMoreText->object(); }},
        {"underline", [](CollectCell& c) { return c.underLine->object(); }},
        {"emblem", [](CollectCell& c) { return c.iconImg->object(); }},
        {"name", [](CollectCell& c) { return c.categoryText->object(); }},
        {"count", [](CollectCell& c) { return c.countText->object(); }},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.part);
        TapPixel(host->CenterOf(part.at(*p->collectCellList[2])));
        ASSERT_TRUE(d->isShown());
        EXPECT_EQ(d->categoryText->text, GameContext::Of(rt()).collection.currCollectList[2].categoryName);
        host->Tap(d->closeTrs.get());
        EXPECT_FALSE(d->isShown());
    }
}

// Every category of every catalogue has its emblem, coloured and grey, among the art.
TEST(CollectIcons, EveryCategoryOfEveryCatalogueHasItsEmblem) {
    CollectingManager catalogues(BV_SOURCE_DIR "/content", "en-US");
    for (const auto& [ct, list] : catalogues.collectDic) {
        SCOPED_TRACE(int(ct));
        for (bool grey : {false, true}) {
            const std::vector<std::string> icons = CollectTemplates::CategoryIcons(ct, grey);
            EXPECT_EQ(icons.size(), list.size());
            for (const std::string& icon : icons)
                EXPECT_TRUE(std::filesystem::exists(BV_SOURCE_DIR "/content/" + icon)) << icon;
        }
    }
}
