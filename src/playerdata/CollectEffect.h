#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ExampleBlock;

// The effect that plays over an answer row when a collection word is found.
class CollectEffect : public Component {
public:
    // Starts the effect at `onPos` (the grid's local units) over a word of `wordSize` letters drawn
    // at `scaler`, with the blocks of its trace.
    void StartCollectEffect(Vec2 onPos, int wordSize, float scaler,
                            const std::vector<ExampleBlock*>& scaleBlocks);
    // Puts the effect back to its resting state.
    void ReleaseCollectEffect();
};
