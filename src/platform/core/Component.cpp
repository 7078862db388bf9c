/*
 * Turns enable switches into paired OnEnable and OnDisable calls, and starts routines and delayed
 * calls in the runtime with this component as their owner.
 */
#include "platform/core/Component.h"

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

Component::~Component() = default;

RectTransform& Component::rect() const { return object_->rect(); }
Runtime& Component::runtime() const { return object_->runtime(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!awoken_ || destroying_ || !object_->activeInHierarchy()) return;
    // enableCalled_ changes before the handler runs, so a handler that calls SetEnabled again
    // meets up-to-date state and the calls stay paired.
    if (on && !enableCalled_) {
        enableCalled_ = true;
        OnEnable();
    } else if (!on && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

// object_ is null until Object::Attach sets it, and a component without an object counts as
// inactive.
bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && object_ && object_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return runtime().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(const RoutineHandle& handle) { runtime().StopRoutine(handle); }
void Component::StopAllRoutines() { runtime().StopRoutinesOf(this); }
void Component::Invoke(std::function<void()> fn, float delaySeconds) {
    runtime().DelayedCall(delaySeconds, std::move(fn), this);
}
