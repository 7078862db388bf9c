/*
 * Lists the word categories in a scrolling column, each row with its name and count. PreInit makes
 * the rows in catalogue order, and from then on a row's index is its category's index, which
 * SetTexts and RefreshCounts rely on. Names are written by SetTexts, while counts are read afresh
 * there and at each opening.
 */
#include "screens/CollectPopup.h"

#include "frame/CountryManager.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "puzzle/model/CollectingManager.h"
#include "screens/CollectDetailPopup.h"

namespace {
Text* TextOf(Object* row, const char* name) {
    Object* o = row ? row->Find(name) : nullptr;
    return o ? o->GetComponent<Text>() : nullptr;
}
} // namespace

void CollectPopup::PreInit() {
    ThemedPopup::PreInit();
    Object* content = collectCellParent.get();
    if (!content) return;
    const size_t n = CollectingManager::Instance()->currCollectList.size();
    // The content is made as tall as its rows so that it can scroll: four categories at 135 give
    // 540, with the last row starting at -405.
    content->rect().sizeDelta.y = rowHeight * float(n);
    for (size_t i = 0; i < n; ++i) {
        Object* row = runtime().resources.Instantiate(collectCellTemplate, content);
        // Stopping at the first failure, not skipping it, keeps row and category indexes aligned.
        if (!row) break;
        row->rect().anchoredPosition = {0, -rowHeight * float(i)};
        collectCellList_.push_back(row);
    }
}

void CollectPopup::SetTexts() {
    const auto& list = CollectingManager::Instance()->currCollectList;
    // Both lengths bound the loop, since there may be fewer rows than categories and the catalogue
    // is read anew here.
    for (size_t i = 0; i < collectCellList_.size() && i < list.size(); ++i)
        if (Text* name = TextOf(collectCellList_[i].get(), "Name")) {
            name->text = list[i].categoryName;
            name->font = CountryManager::Instance()->GetCurrFontByCurrCountry(name->text);
        }
    RefreshCounts();
}

void CollectPopup::ShowPopup() {
    ThemedPopup::ShowPopup();
    // Back to the top of the list at every opening.
    if (Object* content = collectCellParent.get())
        if (auto* scroll = content->GetComponentInParent<ScrollRect>()) scroll->SetNormalizedPosition({0, 1});
    // Words may have been collected since the last opening.
    RefreshCounts();
}

void CollectPopup::RefreshCounts() {
    for (size_t i = 0; i < collectCellList_.size(); ++i)
        if (Text* count = TextOf(collectCellList_[i].get(), "Count")) {
            CollectCount c = CountCategory(int(i));
            count->text = CollectCountMark(c.got, c.total);
        }
}
