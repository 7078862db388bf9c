/*
 * Shows the collection categories as a scrolling list of rows and opens a detail popup over it for
 * a chosen row. PreInit prepares the nested detail popup and builds one row per catalogue
 * category; each opening then recounts the player's words and refreshes marks and icons. The
 * dimming lies behind the detail and goes on and off with it: a tap on it, the detail's close
 * control, the back key and hiding the list all go through OnPresssDimming. A row's position in
 * `collectCellList` is its category index, which the methods here rely on.
 */
#include "collection/CollectPopup.h"

#include <algorithm>

#include "collection/CollectDetailPopup.h"
#include "collection/CollectReward.h"
#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "frame/SoundManager.h"
#include "gameui/Dimming.h"
#include "gameui/GameContext.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "puzzle/model/CollectingManager.h"

namespace {
// The icon lists may be shorter than the catalogue; a missing entry gives an empty name instead of
// reading past the end.
std::string At(const std::vector<std::string>& list, size_t i) { return i < list.size() ? list[i] : ""; }
} // namespace

void CollectCell::InitCollectCell(const std::string& iconSprite, const std::string& iconSprite_gray,
                                  const std::string& category, int currCnt, int totalCnt) {
    rect().localScale = {1, 1, 1};
    // The sprites must be stored before UpdateCollectCell runs, because it chooses between them.
    openSprite = iconSprite;
    closeSprite = iconSprite_gray;
    SetCollectText(category, currCnt, totalCnt);
    UpdateCollectCell(currCnt, totalCnt);
    if (seeMoreText) seeMoreText->text = GameUtil::GetTextValue("seeMore", seeMoreText.get());
    // The button is the whole row; the chevron it tints takes the link's colour.
    if (Button* b = GetButton())
        if (Graphic* chevron = b->targetGraphic.get()) chevron->color = kSeeMoreColor;
    if (underLine) {
        underLine->color = kSeeMoreColor;
        // Comes after the link text is set, since the line is measured from it.
        FitUnderLine();
    }
}

void CollectCell::FitUnderLine() {
    TextRenderer* measure = runtime().text;
    Text* t = seeMoreText.get();
    // The calculation below holds for right-aligned text only; with another alignment the line
    // keeps the size and position it was built with.
    if (!measure || !t || t->alignment != TextAnchor::MiddleRight) return;
    TextStyle st;
    st.font = t->font;
    st.pixelSize = int(t->fontSize);
    st.wrap = false;
    st.richText = false;
    const float box = t->rect().sizeDelta.x;
    // The width stops at the text box, so a long translation does not push the line out past its
    // left edge.
    const float w = std::min(measure->Measure(t->text, st).x, box);
    const float right = t->rect().anchoredPosition.x + box / 2;
    underLine->rect().sizeDelta.x = w;
    // The line is placed by its centre: a box 200 wide at x = 100 ends at 200, and a text 120 wide
    // puts the line at 140, reaching from 80 to 200.
    underLine->rect().anchoredPosition.x = right - w / 2;
}

void CollectCell::SetCollectText(const std::string& category, int currCnt, int totalCnt) {
    if (categoryText) {
        categoryText->font = GameContext::Of(runtime()).country.GetCurrFontByCurrCountry(category);
        categoryText->text = category;
    }
    if (countText) countText->text = CollectCountMark(currCnt, totalCnt);
}

void CollectCell::UpdateCollectCell(int currCnt, int totalCnt) {
    // Equality decides, so a category without any words counts as complete, just as its count mark
    // does.
    const bool complete = currCnt == totalCnt;
    if (iconImg) {
        iconImg->sprite = complete ? openSprite : closeSprite;
        iconImg->color = complete ? Color::White() : kIncompleteTint;
    }
    if (countText) countText->text = CollectCountMark(currCnt, totalCnt);
}

Button* CollectCell::GetButton() const { return seeMoreButton.get(); }

std::string CollectCell::GetCountString() const { return countText ? countText->text : std::string(); }

void CollectPopup::PreInit() {
    BasePopup::PreInit();
    if (detailPopup) {
        detailPopup->PreInit();
        // Shown from here, the detail's own close does what a tap on the dimming does.
        detailPopup->onClose = [this] { OnPresssDimming(); };
    }
    // Starts with the dimming inactive; no fade is started when switching off, so the duration
    // does not matter.
    SetDimmingImage(false, 0);
    if (dimming)
        if (auto* b = dimming->object()->GetComponent<Button>())
            b->onClick.AddListener([this] { OnPresssDimming(); });
    InitCells();
}

void CollectPopup::InitCells() {
    Object* content = collectCellParent.get();
    if (!content) return;
    const GameContext& game = GameContext::Of(runtime());
    const auto& list = game.collection.currCollectList;
    // The height is set by hand from the row count, as the rows below are also placed by hand,
    // each `kRowHeight` under the one before.
    content->rect().sizeDelta.y = kRowHeight * float(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        Object* row = runtime().resources.Instantiate(collectCellTemplate, content);
        auto* cell = row ? row->GetComponent<CollectCell>() : nullptr;
        // Stops rather than skips: a skipped row would shift the later cells, and their positions
        // would no longer match the category indexes.
        if (!cell) break;
        const CollectCount c = CountCategory(game, int(i));
        cell->InitCollectCell(At(collectIcons, i), At(grayCollectIcons, i), list[i].categoryName, c.got,
                              c.total);
        row->rect().anchoredPosition = {0, -kRowHeight * float(i)};
        // Copied into the listener by value, so that each row keeps its own index after the loop
        // has moved on.
        const int idx = int(i);
        if (Button* b = cell->GetButton()) b->onClick.AddListener([this, idx] { OnPressedSeeMore(idx); });
        collectCellList.push_back(cell);
    }
}

void CollectPopup::SetTexts() {
    const GameContext& game = GameContext::Of(runtime());
    const auto& list = game.collection.currCollectList;
    // The cells were built once in PreInit while the catalogue is read now, so the loop stays
    // within the shorter of the two. Icons are not touched here; UpdateCollectCell does that at
    // the next opening.
    for (size_t i = 0; i < collectCellList.size() && i < list.size(); ++i)
        if (CollectCell* cell = collectCellList[i].get()) {
            const CollectCount c = CountCategory(game, int(i));
            cell->SetCollectText(list[i].categoryName, c.got, c.total);
        }
}

void CollectPopup::ShowPopup() {
    ThemedPopup::ShowPopup();
    GameContext& game = GameContext::Of(runtime());
    // A reward its category earned but a closed screen or a kill kept from being stored.
    CollectReward::PayOutstanding(game);
    // Back to the top of the list at every opening.
    if (Object* content = collectCellParent.get())
        if (auto* scroll = content->GetComponentInParent<ScrollRect>()) scroll->SetNormalizedPosition({0, 1});
    // Rows are reused between openings, so words collected since the last one show up only through
    // this recount.
    for (size_t i = 0; i < collectCellList.size(); ++i)
        if (CollectCell* cell = collectCellList[i].get()) {
            const CollectCount c = CountCategory(game, int(i));
            cell->UpdateCollectCell(c.got, c.total);
        }
}

void CollectPopup::HidePopup() {
    // The detail goes first, so that its items return to their pools and the dimming is off when
    // the list is opened again.
    if (detailPopup && detailPopup->isShown()) OnPresssDimming();
    ThemedPopup::HidePopup();
}

bool CollectPopup::TakeBackKey() {
    // False tells the caller that the key was not used here; with the detail open, one press
    // closes only the detail and the list stays.
    if (!detailPopup || !detailPopup->isShown()) return false;
    OnPresssDimming();
    return true;
}

void CollectPopup::OnPressedSeeMore(int categoryIdx) {
    if (!detailPopup || categoryIdx < 0 || size_t(categoryIdx) >= collectCellList.size()) return;
    const GameContext& game = GameContext::Of(runtime());
    game.sound.PlayEffect(EffectSound::Touch);
    SetDimmingImage(true, kDimFadeSeconds);
    const CollectCount c = CountCategory(game, categoryIdx);
    const size_t i = size_t(categoryIdx);
    // The same completeness test as in the row, so the detail is headed by the icon variant the
    // list shows.
    const std::string icon = c.got == c.total ? At(collectIcons, i) : At(grayCollectIcons, i);
    const CollectCell* cell = collectCellList[i].get();
    // The mark is taken from the row as displayed. This showing carries no reward and nobody waits
    // for it to close, hence false and no callback.
    detailPopup->ShowCollectDetailPouup(categoryIdx, icon, c.total, cell ? cell->GetCountString() : "",
                                        c.allWords, false, nullptr);
}

void CollectPopup::SetDimmingImage(bool isEnable, float duration) {
    if (dimming) dimming->object()->SetActive(isEnable);
    // The running fade is stopped in both directions: a quick reopen would otherwise have two
    // fades working on one image, and a close would leave one running on an inactive object.
    StopRoutine(fade_);
    if (isEnable) fade_ = StartRoutine(FadeDimmingIn(runtime(), dimming, kDimColor, duration));
}

void CollectPopup::OnPresssDimming() {
    // Switching off takes effect at once, since the duration is used only for fading in.
    SetDimmingImage(false, kDimFadeSeconds);
    // Hides the detail directly instead of through its close control, whose `onClose` leads back
    // here and would loop.
    if (detailPopup) detailPopup->HidePopup();
}
