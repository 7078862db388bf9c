/*
 * Counts and lays out the words of a collection category and shows them in a popup. Showing fills
 * the texts, takes one pooled item per word (a text for a collected word, a closed answer row for
 * a missing one) and sets the background and close control for a plain or rewarded showing. With a
 * reward, ShowDone starts a short wait that ends in CoinEffect, and `isReward_` and `paid_` keep
 * that to once per showing. Hiding gives the items back to their pools and then runs the caller's
 * callback.
 */
#include "collection/CollectDetailPopup.h"

#include "gameui/PopupManager.h"

#include <algorithm>
#include <utility>

#include "blocks/AnswerCellRoot.h"
#include "frame/CountryManager.h"
#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/GlobalValue.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/LetterText.h"

namespace {
// What the player's stored category `idx` holds, or nothing.
const Category* StoredCategory(PlayerPrefsManager& store, int idx) {
    // The store may hold fewer categories than the catalogue, so callers must expect null and
    // treat it as nothing collected.
    std::vector<Category>& stored = store.GetCollecting();
    return idx >= 0 && size_t(idx) < stored.size() ? &stored[size_t(idx)] : nullptr;
}

int Letters(const std::string& word) { return int(LetterText::SplitLetters(word).size()); }
} // namespace

CollectCount CountCategory(const GameContext& game, int categoryIdx) {
    CollectCount c;
    const CollectingManager& catalogue = game.collection;
    if (categoryIdx < 0 || size_t(categoryIdx) >= catalogue.currCollectList.size()) return c;
    c.allWords = catalogue.GetAllWordByIdx(categoryIdx);
    c.total = int(c.allWords.size());
    const Category* stored = StoredCategory(game.store, categoryIdx);
    // The stored list is counted without being compared with the catalogue, so it can be longer
    // than `total`; the clamp keeps the mark from reading 9/8.
    c.got = std::clamp(stored ? int(stored->elementList.size()) : 0, 0, c.total);
    return c;
}

std::string CollectCountMark(int got, int total) {
    const std::string g = std::to_string(got), t = std::to_string(total);
    // 3 of 8 gives a dark "3" and an orange "/8"; 8 of 8 is orange throughout, and so is 0 of 0,
    // since `got` is not below `total`.
    if (got < total) return "<color=#3A3A3AFF>" + g + "</color><color=#BF7A00FF>/" + t + "</color>";
    return "<color=#BF7A00FF>" + g + "/" + t + "</color>";
}

float CollectWordScale(int letters) {
    // Five letters give 0.6, six give 0.5 and eight give 0.6 - (0.1 + 0.1) = 0.4.
    return letters < 6 ? 0.6f : 0.6f - (0.1f + 0.05f * float(letters - 6));
}

std::vector<CollectWordPlace> LayOutCollectWords(const std::vector<std::string>& allWords, int totalCnt,
                                                 float leftPosX, float& marginY) {
    // Two words share a line and an odd last word gets its own: 5 words make 3 lines. The count
    // comes from `totalCnt` but the loop below runs over `allWords`, so the two must agree for the
    // block to be centred.
    const int lines = totalCnt / 2 + totalCnt % 2;
    float height = 0;
    switch (lines) {
    case 0:
    case 1:
        height = 0, marginY = 0;
        break;
    case 2:
        height = 50, marginY = 100;
        break;
    case 3:
        height = 70, marginY = 70;
        break;
    case 4:
        height = 75, marginY = 50;
        break;
    default:
        // Starts half the block's height above the middle: 5 lines begin at 100 and step by 50
        // through 100, 50, 0, -50 and -100.
        height = 25.f * float(lines) - 25, marginY = 50;
        break;
    }
    std::vector<CollectWordPlace> out;
    for (size_t i = 0; i < allWords.size(); ++i) {
        CollectWordPlace p;
        p.scale = CollectWordScale(Letters(allWords[i]));
        if (allWords.size() > 1) p.pos = {i % 2 == 0 ? leftPosX : -leftPosX, height};
        out.push_back(p);
        // The line ends after its right-hand word, so both words of a pair share one height.
        if (i % 2 == 1) height -= marginY;
    }
    return out;
}

void CollectDetailPopup::PreInit() {
    BasePopup::PreInit();
    // Remembers the close control's built position, because a rewarded showing moves it and the
    // next plain one has to put it back.
    if (closeTrs) closePos_ = closeTrs->rect().anchoredPosition;
    Object* parent = wordParent.get();
    wordPool = std::make_unique<ObjectPool<Text>>(wordTemplate, "CollectWord", parent, 6, 2);
    ansCellPool =
        std::make_unique<ObjectPool<AnswerCellRoot>>(ansCellRootTemplate, "CollectAnsCell", parent, 4, 2);
    if (particle) particle->SetActive(false);
    if (collectRewardObj) collectRewardObj->SetActive(false);
}

void CollectDetailPopup::ShowCollectDetailPouup(int categoryIdx, const std::string& mainImg, int totalCnt,
                                                const std::string& countMarkText,
                                                const std::vector<std::string>& allWords, bool isRewared,
                                                std::function<void()> onHidden) {
    // A reward still waiting for its coins is paid before this showing stops its wait.
    if (isReward_ && !paid_) CoinEffect();
    // From here on the state of the previous showing is overwritten; `isReward_` and `paid_` must
    // not be reset before the check above has read them.
    SetGroup(true);
    GameContext& game = GameContext::Of(runtime());
    const Category* stored = StoredCategory(game.store, categoryIdx);
    const CountryManager& country = game.country;
    if (particle) particle->SetActive(isRewared);
    if (categoryText) {
        std::string name = stored ? stored->name : std::string();
        const auto& list = game.collection.currCollectList;
        // The stored name wins; the catalogue's name steps in when the player has nothing stored
        // for this category or the stored name is empty.
        if (name.empty() && categoryIdx >= 0 && size_t(categoryIdx) < list.size())
            name = list[size_t(categoryIdx)].categoryName;
        categoryText->font = country.GetCurrFontByCurrCountry(name);
        categoryText->text = name;
    }
    if (countText) countText->text = countMarkText;
    onHidden_ = std::move(onHidden);
    if (mainIcon) {
        // A passed sprite takes precedence over the popup's own icon. With an empty sprite and an
        // index outside `icons`, the image is given an empty name.
        const bool own = mainImg.empty() && categoryIdx >= 0 && size_t(categoryIdx) < icons.size();
        mainIcon->sprite = own ? icons[size_t(categoryIdx)] : mainImg;
    }

    ReturnItems(); // whatever a previous showing left behind

    // This also writes the member `marginY`, which is passed by reference.
    const std::vector<CollectWordPlace> places = LayOutCollectWords(allWords, totalCnt, leftPosX, marginY);
    const Color closed = GameColor::hexToColor(kClosedCellColor);
    for (size_t i = 0; i < allWords.size(); ++i) {
        const std::string& w = allWords[i];
        const CollectWordPlace& p = places[i];
        // Matching is by exact text, so a stored word written differently from the catalogue's
        // shows as missing.
        const bool got = stored && std::find(stored->elementList.begin(), stored->elementList.end(), w) !=
                                       stored->elementList.end();
        if (got) {
            // Popped items must be recorded in `wordList` or `ansCellList`, since ReturnItems
            // finds them only there.
            Text* t = wordPool ? wordPool->Pop(true) : nullptr;
            if (!t) continue;
            // Collected words are written at full scale; the scale from the layout applies to the
            // answer rows only.
            t->rect().localScale = {1, 1, 1};
            t->rect().SetLocalPosition({p.pos.x, p.pos.y, 0});
            t->font = country.GetCurrFontByCurrCountry(w);
            t->text = w;
            wordList.push_back(t);
        } else {
            AnswerCellRoot* row = ansCellPool ? ansCellPool->Pop(true) : nullptr;
            if (!row) continue;
            row->InitAnswerCell(Letters(w), w, p.pos.x, p.pos.y, p.scale, true);
            row->rect().SetLocalPosition({p.pos.x, p.pos.y, 0});
            row->rect().localScale = {p.scale, p.scale, p.scale};
            row->ChangeColorBg(closed);
            ansCellList.push_back(row);
        }
    }

    if (!isRewared) {
        if (bgTrs) bgTrs->rect().sizeDelta = kBgSize;
        isReward_ = false;
        if (collectRewardObj) collectRewardObj->SetActive(false);
        if (closeTrs) closeTrs->rect().anchoredPosition = closePos_;
    } else {
        if (bgTrs) bgTrs->rect().sizeDelta = kRewardBgSize;
        isReward_ = true;
        if (collectRewardText)
            collectRewardText->text = GameUtil::GetTextValue("collectingReward", collectRewardText.get());
        if (collectingCost) collectingCost->text = std::to_string(GlobalValue::collectingCost);
        if (collectRewardObj) collectRewardObj->SetActive(true);
        if (closeTrs) closeTrs->rect().anchoredPosition = kRewardClosePos;
        // Brings the coin area to the front for the reward; HidePopup undoes this with
        // ResetSibling.
        if (CoinArea* coins = game.FindInScreen<CoinArea>()) coins->SetAsLastSibling(true);
    }
    // Has to be cleared before the popup is shown, or CoinEffect would take this showing's reward
    // for already paid.
    paid_ = false;
    ShowPopup();
}

void CollectDetailPopup::ShowDone() {
    if (isReward_) StartRoutine(PayLater());
}

Routine CollectDetailPopup::PayLater() {
    co_await WaitForSeconds{kCoinEffectDelay};
    CoinEffect();
}

void CollectDetailPopup::CoinEffect() {
    // Both the delayed routine and a new showing can call this, so the flag is set before the
    // coins start and a second call does nothing.
    if (!isReward_ || paid_) return;
    paid_ = true;
    // The reward was stored with the word that completed the category: this only shows it.
    if (CoinArea* coins = GameContext::Of(runtime()).FindInScreen<CoinArea>())
        coins->ShowStoredGrant(kCoinFrom, true);
}

void CollectDetailPopup::OnPressedCloseButton() {
    if (onClose)
        onClose();
    else
        OnPressedClose();
}

void CollectDetailPopup::HidePopup() {
    ThemedPopup::HidePopup();
    if (particle) particle->SetActive(false);
    ReturnItems();
    // The callback is taken out of the member before it runs, so it runs once even if this is
    // called again, and a callback that shows the popup anew does not have its new `onHidden_`
    // cleared. The items are back in their pools by then.
    if (auto onHidden = std::exchange(onHidden_, nullptr)) onHidden();
    if (CoinArea* coins = GameContext::Of(runtime()).FindInScreen<CoinArea>()) coins->ResetSibling();
}

void CollectDetailPopup::ReturnItems() {
    for (Ref<Text>& t : wordList)
        if (t && wordPool) wordPool->Push(t.get());
    for (Ref<AnswerCellRoot>& r : ansCellList)
        if (r && ansCellPool) {
            // A row has to release its cells before it goes back; texts have nothing to release.
            r->ReleaseAnswerCell();
            ansCellPool->Push(r.get());
        }
    wordList.clear();
    ansCellList.clear();
}

void ShowCollectDonePopup(PopupManager& popups, int categoryIdx, std::function<void()> onHidden) {
    // The setup captures by reference and moves `onHidden` out, so it must run before this
    // function returns, and only once. The empty sprite makes the popup use its own icon for the
    // category.
    popups.ShowPopupWith(PopupType::CollectDetailPopup, [&](BasePopup& p) {
        CollectCount count = CountCategory(GameContext::Of(p.runtime()), categoryIdx);
        static_cast<CollectDetailPopup&>(p).ShowCollectDetailPouup(categoryIdx, "", count.total,
                                                                   CollectCountMark(count.got, count.total),
                                                                   count.allWords, true, std::move(onHidden));
    });
}
