/*
 * Lays out a row of pooled cells and hands them back when the row is done. Awake makes the pool,
 * so it must run before InitAnswerCell, and ReleaseAnswerCell must come before the row is built
 * again.
 */
#include "blocks/AnswerCellRoot.h"

#include "blocks/AnswerCell.h"
#include "platform/core/Object.h"
#include "puzzle/model/LetterText.h"

void AnswerCellRoot::Awake() {
    cellPool = std::make_unique<ObjectPool<AnswerCell>>(cellTemplate, "cell", object(), 3, 3);
}

void AnswerCellRoot::InitAnswerCell(int count, const std::string& answer, float pos_x, float pos_y,
                                    float scaler, bool ignorePosBySclaer) {
    // This only forgets the cells; it doesn't return them to the pool.
    cellList.clear();
    rect().localScale = {scaler, scaler, scaler};
    rect().SetLocalPosition({ignorePosBySclaer ? pos_x : pos_x * scaler, pos_y, 0});
    // Five cells give 70 × 4 + 65 = 345: four steps between centres plus one cell's width.
    rootWidth = space * float(count - 1) + 65;
    rect().sizeDelta = {rootWidth, 65};
    myAnswer = answer;
    const std::vector<std::string> letters = LetterText::SplitLetters(answer);
    for (int k = 0; k < count; ++k) {
        AnswerCell* cell = cellPool->Pop(true);
        if (!cell) break;
        cell->rect().localScale = {1, 1, 1};
        // Centres lie evenly around zero: four cells at spacing 70 stand at -105, -35, 35 and 105.
        cell->rect().SetLocalPosition({space * float(k) - (float(count) * 0.5f - 0.5f) * space, 0, 0});
        // Places beyond the answer's last letter get an empty word.
        cell->InitAnswerCell(k < int(letters.size()) ? letters[k] : std::string(), false);
        cellList.push_back(cell);
    }
}

void AnswerCellRoot::ReleaseAnswerCell() {
    for (Ref<AnswerCell>& c : cellList)
        if (AnswerCell* cell = c.get()) {
            cell->ReleaseAnswerCell();
            cellPool->Push(cell);
        }
    cellList.clear();
}

void AnswerCellRoot::ClearIsOnExampleBlock() {
    for (Ref<AnswerCell>& c : cellList)
        if (c) c->isOnExampleBlock = false;
}

Vec2 AnswerCellRoot::GetPositionFromIndex(int idx) const {
    // A bad index or a destroyed cell yields the row's own position.
    if (idx < 0 || idx >= int(cellList.size()) || !cellList[idx]) return rect().position().xy();
    return cellList[idx]->rect().position().xy();
}

void AnswerCellRoot::ChangeColorBg(Color colour) {
    for (Ref<AnswerCell>& c : cellList)
        if (c) c->SetBgColor(colour, 0);
}
