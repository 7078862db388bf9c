#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/ObjectPool.h"
#include "platform/core/Ref.h"
#include "puzzle/model/AnswerSearch.h"
#include "puzzle/model/LevelInfo.h"

class ExampleBlock;
class Object;
class SolvingArea;

// The level's letter blocks: taken from their pool into their places on the grid, sent home for a
// restart or back to the pool, and whether the blocks not found can still spell an answer.
class LetterBlocks {
public:
    // Makes the blocks' pool from `blockTemplate` under `parent`; once, before the first level.
    void MakePool(const std::string& blockTemplate, Object* parent);
    // Lays out a block for every letter of `map` ("0" is no block), offering itself to `grid`,
    // found blocks drawn at the answer list's `scaler`.
    void Lay(const LevelGrid& map, SolvingArea* grid, float scaler);
    // Returns every block to the pool at rest.
    void Release();
    // Every block home, growing in again, for the level's restart.
    void Restart();

    // True when `block` is one of the level's.
    bool Holds(const ExampleBlock* block) const;
    // Scales every block's touch area (smaller while a word is traced).
    void SetTouchArea(float scale);
    // The blocks of a wrong word shake: the ones pressed into the trace and not found.
    void ShakePressed();
    // True when some of `answers` can still be spelled on the blocks not found.
    bool CanSpellAny(const std::vector<std::string>& answers);

    const std::vector<Ref<ExampleBlock>>& blocks() const { return blocks_; }
    // The grid's side in cells.
    int32_t size() const { return size_; }

    // Block layout of a grid size: width and top-left block centre.
    struct Layout {
        float width, x0, y0;
    };
    static Layout LayoutFor(int32_t size);

private:
    std::unique_ptr<ObjectPool<ExampleBlock>> pool_;
    std::vector<Ref<ExampleBlock>> blocks_;
    int32_t size_ = 0;
    AnswerSearch search_;
    std::vector<AnswerSearch::Block> searchBlocks_;
};
