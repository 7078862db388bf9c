/*
 * Reveals letters on the answer rows and ties them to the hint counters in the player's record.
 * RevealOne opens a single cell and can count it for its row; RevealKept later turns those
 * counters back into opened cells.
 */
#include "puzzle/AnswerHints.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "blocks/AnswerCell.h"
#include "blocks/AnswerCellRoot.h"
#include "platform/log/Log.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/AnswerList.h"

bool AnswerHints::RevealOne(bool kept) {
    if (list_.answers().empty()) return false;
    for (std::size_t p = 0; p < list_.longest(); ++p)
        for (std::size_t i = 0; i < list_.rows().size(); ++i) {
            AnswerCellRoot* row = list_.Row(i);
            // Rows shorter than the current position drop out: at p = 3 a row of three cells is
            // skipped.
            if (!row || row->GetCellCount() <= int(p)) continue;
            AnswerCell* cell = row->cellList[p].get();
            if (!cell || cell->isOpened || cell->isOnExampleBlock) continue;
            cell->UsedHint();
            if (kept && !store_.SetHint(int(list_.answers().size()), int(i), 1))
                Log::Info("[QZ] a revealed letter is held until a save goes through");
            return true;
        }
    return false;
}

void AnswerHints::RevealKept() {
    const std::vector<int32_t> hints = store_.GetHint();
    for (std::size_t i = 0; i < std::min(hints.size(), list_.rows().size()); ++i) {
        AnswerCellRoot* row = list_.Row(i);
        if (!row) continue;
        // A counter beyond the row is cut to its length, so 5 on three cells reveals 3, and a
        // negative one reveals none.
        const int32_t k = std::clamp(hints[i], 0, row->GetCellCount());
        for (int32_t j = 0; j < k; ++j)
            if (AnswerCell* cell = row->cellList[j].get()) cell->UsedHint();
    }
}
