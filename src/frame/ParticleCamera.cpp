/*
 * Draws the graphics below a camera into a texture or the output, and manages a half-size texture
 * for one such camera. Awake creates the texture, hands it to the camera and starts the routine
 * that draws; OnDestroy releases it.
 */
#include "frame/ParticleCamera.h"

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"

void Camera::Render() {
    Runtime& rt = runtime();
    if (!rt.renderer) return;
    DrawContext ctx;
    ctx.renderer = rt.renderer;
    ctx.sprites = rt.sprites;
    ctx.text = rt.text;
    // The drawing area follows the target, so a half-size texture gets a half-size screen.
    ctx.screen = targetTexture ? Vec2{float(targetTexture->width), float(targetTexture->height)}
                               : rt.renderer->OutputSize();
    std::vector<Graphic*> graphics;
    object()->GetComponentsInChildren<Graphic>(graphics);
    for (Graphic* g : graphics)
        if (g->enabled()) g->Draw(ctx);
}

void ParticleCamera::Awake() {
    if (!cam) cam = object()->GetComponent<Camera>();
    if (!cam) return;
    if (!cam->orthographic) Log::Error("The particle camera must be orthographic in order to work.");
    Runtime& rt = runtime();
    // Integer halves drop a remainder: a width of 1125 gives a texture 562 wide.
    int w = rt.device.screenWidth, h = rt.device.screenHeight;
    cam->orthographicSize = float(h / 2);
    if (rt.renderer) _renderTexture = rt.renderer->CreateTarget(w / 2, h / 2);
    cam->targetTexture = _renderTexture;
    // Started before the object is switched off, because routines of an inactive object do not
    // run.
    StartRoutine(RenderLoop());
    object()->SetActive(false);
}

void ParticleCamera::OnDestroy() {
    if (_renderTexture && runtime().renderer) runtime().renderer->DestroyTexture(_renderTexture);
    _renderTexture = nullptr;
}

Routine ParticleCamera::RenderLoop() {
    for (;;) {
        Renderer* r = runtime().renderer;
        if (r && _renderTexture) {
            r->SetTarget(_renderTexture);
            cam->Render();
            // Resets the target so that later drawing does not land in the texture.
            r->SetTarget(nullptr);
        }
        co_await NextFrame{};
    }
}
