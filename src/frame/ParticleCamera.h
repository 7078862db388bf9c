#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

struct Texture;

// A camera over part of the tree: orthographic, with an optional texture it renders into.
class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 5;
    Texture* targetTexture = nullptr;
    // Draws this camera's subtree into its target texture (or the output).
    void Render();
};

// Renders its camera's particles into a half-size texture once, when created, then switches
// itself off (routines of an inactive object do not run, so the render happens once).
class ParticleCamera : public Component {
public:
    Ref<Camera> cam;
    Texture* _renderTexture = nullptr;
    void Awake() override;
    void OnDestroy() override;

private:
    Routine RenderLoop();
};
