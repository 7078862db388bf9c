/*
 * Moves a cloud along a straight level path in an endless routine: jump to the start, wait, glide
 * to the end, repeat. StartCloud releases any running routine first, so two never move the same
 * cloud.
 */
#include "levelselect/Cloud.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

void Cloud::InitCloud(float moveTime_, float delayTime_) {
    moveTime = moveTime_;
    delayTime = delayTime_;
    const Vec3 at = rect().localPosition();
    startPos = {at.x, at.y};
    // From x -120 the cloud drifts right to 550; from 160, or exactly 0, left to -550.
    toRight = startPos.x < 0;
    endPos = {toRight ? 550.f : -550.f, startPos.y};
}

void Cloud::StartCloud() {
    ReleaseCloud();
    move_ = StartRoutine(Move());
}

void Cloud::ReleaseCloud() {
    StopRoutine(move_);
    move_ = {};
}

Routine Cloud::Move() {
    for (;;) {
        rect().SetLocalPosition({startPos.x, startPos.y, 0});
        co_await WaitForSeconds{delayTime};
        float elapsed = 0;
        while (elapsed < moveTime) {
            elapsed += runtime().time.deltaTime;
            const float t = moveTime > 0 ? std::min(1.f, elapsed / moveTime) : 1.f;
            const Vec2 p = Lerp(startPos, endPos, t);
            rect().SetLocalPosition({p.x, p.y, 0});
            co_await NextFrame{};
        }
        rect().SetLocalPosition({endPos.x, endPos.y, 0});
    }
}
