#pragma once
#include <vector>

#include "platform/ui/Graphic.h"

// A small particle effect drawn as soft dots: emission on or off, a rate per second, start colour,
// lifetime, speed (canvas units per second, random direction), size and gravity. New particles
// start at the object's current position and keep their own place afterwards (a trail).
class ParticleSystem : public Graphic {
public:
    ParticleSystem() { raycastTarget = false; }
    bool emissionEnabled = true;
    float rateOverTime = 30;
    Color startColor = Color::White();
    float startLifetime = 0.5f;
    float startSpeed = 40;
    float startSize = 18;
    float gravity = 0;
    bool isPlaying() const { return playing_; }
    void Play() { playing_ = true; }
    // Stops emitting; living particles fade out.
    void Stop() { playing_ = false; }
    // Removes every particle.
    void Clear() { particles_.clear(); }
    size_t particleCount() const { return particles_.size(); }

    void Awake() override;
    void Draw(DrawContext& ctx) override;
    // Particles keep the place they started at, wherever the emitter has gone since.
    bool DrawsNearItsRect() const override { return false; }

private:
    struct Particle {
        Vec2 pos; // screen pixels, y up
        Vec2 vel;
        float age, life, size;
        Color color;
    };
    void Tick(float dt);
    std::vector<Particle> particles_;
    float carry_ = 0;
    bool playing_ = false;
};
