#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"

class ExampleBlock;

// The word under the finger: the blocks taken into it in order, each beside the one before, and
// their letters as compared with the answers and as shown above the grid.
class WordTrace {
public:
    // Takes `block` when the trace is empty or it is beside the last block taken; false when it is
    // passed over (the trace goes on from the last one).
    bool Take(ExampleBlock& block);
    void Clear();

    bool empty() const { return blocks_.empty(); }
    // The blocks taken, in order.
    const std::vector<Ref<ExampleBlock>>& blocks() const { return blocks_; }
    // Their letters joined.
    const std::string& letters() const { return letters_; }
    // Their letters separated by blanks.
    const std::string& shown() const { return shown_; }

private:
    Ref<ExampleBlock> last_;
    std::vector<Ref<ExampleBlock>> blocks_;
    std::string letters_;
    std::string shown_;
};
