#include "frame/TouchParticle.h"

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

void TouchParticle::Awake() {
    if (!ps) ps = object()->GetComponent<ParticleSystem>();
    if (ps) ps->emissionEnabled = false;
}

void TouchParticle::OnParticle() {
    if (!ps) return;
    ps->Stop();
    ps->Clear();
    ps->emissionEnabled = true;
    ps->Play();
    StopRoutine(follow_);
    follow_ = StartRoutine(Follow());
}

void TouchParticle::OffParticle() {
    if (ps) ps->emissionEnabled = false;
    StopRoutine(follow_);
}

Routine TouchParticle::Follow() {
    while (ps && ps->emissionEnabled) {
        // The point under the finger; with our flat canvas the camera ray lands right there.
        rect().SetPixelPosition(runtime().input.pointerPosition);
        co_await NextFrame{};
    }
}
