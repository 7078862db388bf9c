#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/ObjectPool.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class AnswerCell;

// One answer row: a line of empty cells, one per letter of its answer, centred on the row. Found
// blocks fly onto its cells; hints reveal its letters. Made by the grid's pool.
class AnswerCellRoot : public Component {
public:
    // Authored with the template.
    float space = 70;         // distance between the centres of two neighbouring cells
    std::string cellTemplate; // the cell the row's pool makes

    // Run time.
    std::unique_ptr<ObjectPool<AnswerCell>> cellPool;
    std::vector<Ref<AnswerCell>> cellList; // first letter first
    std::string myAnswer;
    float rootWidth = 0;

    void Awake() override;
    // Builds the row for `answer` (`count` letters) at (`pos_x` × `scaler` unless
    // `ignorePosBySclaer`, `pos_y`), drawn at `scaler`.
    void InitAnswerCell(int count, const std::string& answer, float pos_x, float pos_y, float scaler,
                        bool ignorePosBySclaer);
    // Returns every cell to the pool.
    void ReleaseAnswerCell();
    int GetCellCount() const { return static_cast<int>(cellList.size()); }
    float GetSpace() const { return space; }
    // Clears the covered mark of every cell.
    void ClearIsOnExampleBlock();
    // The world position of cell `idx`, where a found block flies.
    Vec2 GetPositionFromIndex(int idx) const;
    // Sets the square of every cell to `colour` at once.
    void ChangeColorBg(Color colour);
};
