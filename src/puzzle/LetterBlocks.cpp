/*
 * Fills the grid with pooled blocks and takes them back. Lay sizes the grid, picks the layout and
 * keeps a Ref to each block it places; the other operations walk that list and skip Refs that have
 * gone empty. MakePool has to run before Lay, or no block is placed.
 */
#include "puzzle/LetterBlocks.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "puzzle/ExampleBlock.h"
#include "puzzle/model/GridGeometry.h"

namespace {
// Lay hands a block its place column first, so the two are swapped here to put y, the row, first.
GridCell CellOf(const ExampleBlock& b) { return {b.myPos.y, b.myPos.x}; }
} // namespace

LetterBlocks::Layout LetterBlocks::LayoutFor(int32_t size) {
    switch (size) {
    case 2:
        return {250, -130, 290};
    case 3:
        return {170, -180, 340};
    case 4:
        return {125, -200, 350};
    case 5:
        return {100, -220, 390};
    case 6:
        return {80, -225, 400};
    default:
        Log::Error("맵 사이즈가 올바르지 않습니다!!!");
        return {0, 0, 0};
    }
}

void LetterBlocks::MakePool(const std::string& blockTemplate, Object* parent) {
    pool_ = std::make_unique<ObjectPool<ExampleBlock>>(blockTemplate, "Example", parent, 2, 6);
}

void LetterBlocks::Lay(const LevelGrid& map, SolvingArea* grid, float scaler) {
    // The side is the larger of the row count and the longest row, so three rows with one of four
    // letters use the size 4 layout.
    size_ = static_cast<int32_t>(map.size());
    for (const auto& row : map)
        size_ = std::max(size_, static_cast<int32_t>(row.size()));
    const Layout l = LayoutFor(size_);
    for (int32_t r = 0; r < size_; ++r)
        for (int32_t c = 0; c < size_; ++c) {
            const bool inMap = r < int32_t(map.size()) && c < int32_t(map[r].size());
            if (!inMap || GridGeometry::IsEmptyCell(map[r][c])) continue;
            ExampleBlock* block = pool_ ? pool_->Pop(true) : nullptr;
            if (!block) return;
            // Gaps are 10 across and 20 down. At size 5 the columns stand at -220, -110, 0, 110
            // and 220, and the rows step down from 390 by 120.
            const float x = l.x0 + float(c) * (l.width + 10);
            const float y = l.y0 - float(r) * (l.width + 20);
            block->InitExampleBlock(map[r][c], l.width, {c, r}, x, y, grid, scaler);
            blocks_.push_back(block);
        }
}

void LetterBlocks::Release() {
    for (Ref<ExampleBlock>& b : blocks_)
        if (ExampleBlock* block = b.get()) {
            // The block is reset before it goes back, so the next Pop does not meet this level's
            // state.
            block->ReleaseExampleBlock();
            pool_->Push(block);
        }
    blocks_.clear();
}

void LetterBlocks::Restart() {
    for (Ref<ExampleBlock>& b : blocks_)
        if (b) b->ResetExampleBlock();
}

bool LetterBlocks::Holds(const ExampleBlock* block) const {
    return std::any_of(blocks_.begin(), blocks_.end(),
                       [block](const Ref<ExampleBlock>& b) { return b == block; });
}

void LetterBlocks::SetTouchArea(float scale) {
    for (Ref<ExampleBlock>& b : blocks_)
        if (b) b->SetRayTouchArea(scale);
}

void LetterBlocks::ShakePressed() {
    for (Ref<ExampleBlock>& b : blocks_)
        if (b && b->isUsed && !b->isDone) b->UnPressBlockEffect(false);
}

bool LetterBlocks::CanSpellAny(const std::vector<std::string>& answers) {
    searchBlocks_.clear();
    for (Ref<ExampleBlock>& b : blocks_)
        if (ExampleBlock* block = b.get())
            searchBlocks_.push_back({CellOf(*block), block->myText, block->isDone});
    return search_.CanSpellAny(size_, searchBlocks_, answers);
}
