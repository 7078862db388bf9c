/*
 * Counts how much of a word category the player has collected and shows its words in two columns.
 * The catalogue in CollectingManager says which words exist, and the player's stored categories
 * say which were found; both are addressed by the same index. Word labels are made on demand by
 * WordAt and reused at later openings. HidePopup releases the level that may be waiting for the
 * popup to close.
 */
#include "screens/CollectDetailPopup.h"

#include <algorithm>

#include "frame/CountryManager.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/SolvingArea.h"
#include "puzzle/model/CollectingManager.h"

namespace {
// What the player's stored category `idx` holds, or nothing.
const Category* StoredCategory(int idx) {
    std::vector<Category>& stored = PlayerPrefsManager::Instance()->GetCollecting();
    // The pointer leads into the player's live list, not a copy, so don't hold it across a change
    // to that list. The sign is tested before the cast, which would turn -1 into a huge index.
    return idx >= 0 && size_t(idx) < stored.size() ? &stored[size_t(idx)] : nullptr;
}

// A word not collected yet: one blank per letter.
std::string Blanks(const std::string& word) {
    // "cat" gives "_ _ _". In UTF-8 "né" is the three bytes 6E C3 A9; A9 is a continuation byte
    // and is skipped, so two blanks come out.
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        if ((static_cast<unsigned char>(word[i]) & 0xC0) == 0x80) continue; // count code points
        if (!out.empty()) out += ' ';
        out += '_';
    }
    return out;
}
} // namespace

CollectCount CountCategory(int categoryIdx) {
    CollectCount c;
    const CollectingManager* catalogue = CollectingManager::Instance();
    if (categoryIdx < 0 || size_t(categoryIdx) >= catalogue->currCollectList.size()) return c;
    c.allWords = catalogue->GetAllWordByIdx(categoryIdx);
    c.total = int(c.allWords.size());
    const Category* stored = StoredCategory(categoryIdx);
    // Stored words are counted, not matched against the catalogue, so the count could exceed the
    // total: 12 stored of 10 known is shown as 10. A category with nothing stored counts as 0.
    c.got = std::clamp(stored ? int(stored->elementList.size()) : 0, 0, c.total);
    return c;
}

std::string CollectCountMark(int got, int total) {
    const std::string g = std::to_string(got), t = std::to_string(total);
    // 3 of 10 gives a dark "3" and an orange "/10". An empty category, 0 of 0, takes the complete
    // form below.
    if (got < total) return "<color=#3A3A3AFF>" + g + "</color><color=#FFA912FF>/" + t + "</color>";
    return "<color=#FFA912FF>" + g + "/" + t + "</color>";
}

// Grows the pool until it holds index `i`. Returns nullptr when the template can't be built or has
// no Text, and the pool then keeps what it had.
Text* CollectDetailPopup::WordAt(size_t i) {
    while (wordList_.size() <= i) {
        Object* o = runtime().resources.Instantiate(wordTemplate, wordParent.get());
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        if (!t) return nullptr;
        o->name = "CollectWord" + std::to_string(wordList_.size());
        wordList_.push_back(t);
    }
    return wordList_[i].get();
}

void CollectDetailPopup::ShowCollectDetailPouup(int categoryIdx, const std::string& mainImg, int totalCnt,
                                                const std::string& countMarkText,
                                                const std::vector<std::string>& allWords, bool isRewared,
                                                SolvingArea* solving) {
    const Category* stored = StoredCategory(categoryIdx);
    CountryManager* country = CountryManager::Instance();
    if (titleText) {
        std::string name = stored ? stored->name : std::string();
        const auto& list = CollectingManager::Instance()->currCollectList;
        // The player's stored name wins; the catalogue's name stands in when nothing is stored or
        // the stored name is empty.
        if (name.empty() && categoryIdx >= 0 && size_t(categoryIdx) < list.size())
            name = list[size_t(categoryIdx)].categoryName;
        titleText->text = name;
        titleText->font = country->GetCurrFontByCurrCountry(name);
    }
    if (countText) countText->text = countMarkText;
    if (mainIcon) mainIcon->sprite = mainImg.empty() ? defaultIcon : mainImg;
    solving_ = solving;
    isReward_ = isRewared;

    // Two columns, top down, centred on the words area; a lone word sits in the middle.
    const int lines = totalCnt / 2 + totalCnt % 2;
    // Five words make 3 lines, so with marginY 58 the top is 2 * 58 / 2 = 58 and the lines sit at
    // 58, 0 and -58. The height comes from `totalCnt` but the loop runs over `allWords`, so the
    // two must agree for the block to be centred.
    const float top = (float(lines) - 1) * marginY / 2;
    for (size_t i = 0; i < allWords.size(); ++i) {
        Text* t = WordAt(i);
        if (!t) break;
        const std::string& w = allWords[i];
        bool got = stored && std::find(stored->elementList.begin(), stored->elementList.end(), w) !=
                                 stored->elementList.end();
        t->object()->SetActive(true);
        float x = allWords.size() == 1 ? 0 : (i % 2 == 0 ? -leftPosX : leftPosX);
        t->rect().anchoredPosition = {x, top - float(i / 2) * marginY};
        t->text = got ? w : Blanks(w);
        // The font is chosen by the real word even when blanks are written.
        t->font = country->GetCurrFontByCurrCountry(w);
        t->color = got ? Color::RGBA8(0x3A, 0x3A, 0x3A) : Color::RGBA8(0xC9, 0xC2, 0xB8);
    }
    // Labels left over from a longer category would otherwise still show their old words.
    for (size_t i = allWords.size(); i < wordList_.size(); ++i)
        if (wordList_[i]) wordList_[i]->object()->SetActive(false);
    ShowPopup();
}

void CollectDetailPopup::HidePopup() {
    ThemedPopup::HidePopup();
    for (auto& w : wordList_)
        if (w) w->object()->SetActive(false);
    if (solving_) solving_->isWaitingResult = false;
    // Forgetting the grid keeps a later close, after an opening without one, from touching it
    // again.
    solving_ = nullptr;
}
