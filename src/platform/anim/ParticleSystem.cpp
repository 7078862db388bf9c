/*
 * Simulates and draws short-lived dots in screen pixels. Each late tick ages and moves the living
 * particles, drops the expired ones and then emits new ones at the object's current position. Draw
 * derives size and opacity from age alone and changes no particle.
 */
#include "platform/anim/ParticleSystem.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteCache.h"

void ParticleSystem::Awake() {
    runtime().AddLateTicker(this, [this](float dt) { Tick(dt); });
}

void ParticleSystem::Tick(float dt) {
    // Converts canvas units to pixels for speed, size and gravity.
    float scale = rect().WorldMatrix().ScaleY();
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y -= gravity * scale * dt;
        p.pos = p.pos + p.vel * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    // Comes after the ageing step so that particles already emitted live out their time once
    // emission stops.
    if (!playing_ || !emissionEnabled) return;
    // Keeps the fraction between ticks: 30 per second at dt 1/60 adds 0.5, so one particle appears
    // every second tick.
    carry_ += rateOverTime * dt;
    Vec2 origin = rect().PixelPosition();
    Random& rnd = runtime().random;
    while (carry_ >= 1 && particles_.size() < 500) {
        carry_ -= 1;
        float a = rnd.Range(0.f, 6.2831853f);
        float speed = startSpeed * scale * rnd.Range(0.5f, 1.f);
        particles_.push_back({origin,
                              {std::cos(a) * speed, std::sin(a) * speed},
                              0,
                              startLifetime,
                              startSize * scale * rnd.Range(0.6f, 1.f),
                              startColor});
    }
}

void ParticleSystem::Draw(DrawContext& ctx) {
    if (!ctx.sprites) return;
    for (auto& p : particles_) {
        float k = 1 - p.age / p.life;
        // Shrinks to 40 percent over the lifetime, but never below one pixel: size 18 at half life
        // gives 12.6.
        float s = std::max(1.f, p.size * (0.4f + 0.6f * k));
        Color c = p.color * color;
        c.a *= k * ctx.alpha;
        // Positions have y up while the drawn rectangle has y down, hence the flip.
        Rect r{p.pos.x - s / 2, ctx.screen.y - p.pos.y - s / 2, s, s};
        if (SpriteDraw d = ctx.sprites->Draw("shape:circle", int(s + 0.5f), int(s + 0.5f), c))
            ctx.renderer->DrawTexture(*d.texture, r, Color(d.tint.r, d.tint.g, d.tint.b, c.a));
    }
}
