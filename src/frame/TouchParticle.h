#pragma once
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

// The sparkle trail that follows the finger while a word is traced.
class TouchParticle : public Component {
public:
    Ref<ParticleSystem> ps;

    void Awake() override;
    // Clears and restarts the effect and follows the pointer every frame.
    void OnParticle();
    // Stops emitting and stops following.
    void OffParticle();

private:
    Routine Follow();
    RoutineHandle follow_;
};
