#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Animator;
class ExampleBlock;
class Image;
class Object;

// The effect that plays over an answer row when a collection word is found: a glowing bar grows
// along the row, stars pop and fly to a collection icon that shakes, and the word's blocks nod.
class CollectEffect : public Component {
public:
    Ref<Object> outLineImgTrs;
    Ref<Animator> collectAni;     // plays "CollectEffect", whose event calls OnShakeCollectIcon
    Ref<Animator> collectIconAni; // plays "CollectIcon"
    std::vector<Ref<Image>> colorImg;
    Ref<Image> outLine;
    Ref<Object> starOutline;
    Ref<Object> starTrs;
    std::vector<Ref<ExampleBlock>> scaleBlocks;

    // The bar waits this long, then grows to its full length over the next time.
    static constexpr float kOutlineDelay = 0.4f;
    static constexpr float kOutlineStretch = 0.3f;
    // Where the collection icon rests.
    static constexpr Vec3 kIconRest{270, 0, 0};

    // Starts the effect at `onPos` (the grid's local units) over a word of `wordSize` letters drawn
    // at `scaler`, with the blocks of its trace.
    void StartCollectEffect(Vec2 onPos, int wordSize, float scaler,
                            const std::vector<ExampleBlock*>& scaleBlocks);
    // The animation's event: the icon shakes and the bar goes.
    void OnShakeCollectIcon();
    // Puts the effect back to its resting state.
    void ReleaseCollectEffect();

private:
    Routine Sequence();
    RoutineHandle sequence_;
};
