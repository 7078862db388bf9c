/*
 * Pages through the tutorial texts inside a popup. SetTexts fills the page list, which both ways
 * of opening and the next button then index through ShowPage, so the texts must be set before a
 * page can show.
 */
#include "screens/TutorialPopup.h"

#include <algorithm>

#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void TutorialPopup::SetTexts() {
    pages_.clear();
    for (int i = 0; i < pageCount; ++i)
        pages_.push_back(GameUtil::GetTextValue("tutorial" + std::to_string(i + 1), pageText.get()));
}

void TutorialPopup::ShowPopup() {
    ThemedPopup::ShowPopup();
    ShowPage(0);
}

void TutorialPopup::ShowTutorialPopup(int startIdx) {
    ThemedPopup::ShowPopup();
    ShowPage(startIdx);
}

void TutorialPopup::OnPressedNext() { ShowPage(currIdx + 1); }

void TutorialPopup::ShowPage(int idx) {
    if (pages_.empty()) return;
    // Out-of-range indexes land on the nearest page: with three pages, 5 becomes 2, so pressing
    // next on the last page stays there.
    currIdx = std::clamp(idx, 0, int(pages_.size()) - 1);
    if (pageText) pageText->text = pages_[size_t(currIdx)];
    const Color on = GameColor::GetCurrTheme().bg;
    const Color off{0.85f, 0.83f, 0.8f, 1};
    for (size_t i = 0; i < pageDots.size(); ++i)
        if (pageDots[i]) pageDots[i]->color = int(i) == currIdx ? on : off;
    const bool last = currIdx + 1 >= int(pages_.size());
    if (nextButton) nextButton->SetActive(!last);
    if (doneButton) doneButton->SetActive(last);
}
