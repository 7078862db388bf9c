/*
 * Grows the traced word block by block; a refused block changes nothing.
 */
#include "puzzle/WordTrace.h"

#include "puzzle/ExampleBlock.h"
#include "puzzle/model/GridGeometry.h"

namespace {
GridCell CellOf(const ExampleBlock& b) { return {b.myPos.y, b.myPos.x}; }
} // namespace

bool WordTrace::Take(ExampleBlock& block) {
    if (ExampleBlock* last = last_.get(); last && !GridGeometry::AreNeighbours(CellOf(*last), CellOf(block)))
        return false;
    last_ = &block;
    blocks_.push_back(&block);
    letters_ += block.myText;
    // Blocks C, A, T give letters_ "CAT" and shown_ "C A T", with no leading blank.
    shown_ = shown_.empty() ? block.myText : shown_ + " " + block.myText;
    return true;
}

void WordTrace::Clear() {
    last_ = nullptr;
    blocks_.clear();
    letters_.clear();
    shown_.clear();
}
