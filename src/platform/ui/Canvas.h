#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// The root of an interface tree. A root canvas spans the screen: its rectangle is the screen
// size divided by the scale factor (set by its CanvasScaler). Root canvases draw in
// `sortingOrder`, lowest first; equal orders keep creation order.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    float scaleFactor = 1;
    // Fits the root rectangle to the screen (done by every layout pass before it reads the tree).
    void FitToScreen(Vec2 screen);
    void Awake() override;
};

// Scales a canvas with the screen size: reference resolution 720 × 1280, blending between
// matching the width (0) and the height (1) on a log scale.
class CanvasScaler : public Component {
public:
    Vec2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;
    // The scale factor for a screen size.
    float ScaleFor(Vec2 screen) const;
};

// Fades and gates a subtree: its alpha multiplies every graphic below; when not interactable
// the buttons below ignore the pointer; when not blocking raycasts nothing below is hit.
class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips the drawing and the hits of its subtree to its own rectangle.
class RectMask : public Component {};

// Draws the graphic of its object once more, offset and in the shadow colour, behind it.
class Shadow : public Component {
public:
    Color effectColor{0, 0, 0, 0.25f};
    Vec2 effectDistance{0, -6};
    float softness = 8; // canvas units of blur spread, drawn as a few widening layers
};
