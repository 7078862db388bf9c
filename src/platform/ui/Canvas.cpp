/*
 * Sizes a root canvas in its own units and builds the matrix that scales and centres it on the
 * screen.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

void Canvas::Awake() {
    Runtime& rt = runtime();
    FitToScreen({float(rt.device.screenWidth), float(rt.device.screenHeight)});
}

void Canvas::FitToScreen(Vec2 screen) {
    if (object()->parent()) return; // nested canvases follow their parent's layout
    if (auto* scaler = object()->GetComponent<CanvasScaler>()) scaleFactor = scaler->ScaleFor(screen);
    RectTransform& r = rect();
    r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = {0, 0};
    // A 1440 × 2560 screen at scale factor 2 gives a 720 × 1280 rectangle.
    r.sizeDelta = {screen.x / scaleFactor, screen.y / scaleFactor};
    r.rootMatrix = Affine::Translate({screen.x / 2, screen.y / 2}) * Affine::Scale(scaleFactor, scaleFactor);
}

float CanvasScaler::ScaleFor(Vec2 screen) const {
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    // For 1440 × 1280, lw is 1 and lh is 0; a match of 0.5 gives 2^0.5, about 1.41.
    return std::pow(2.f, lw + (lh - lw) * matchWidthOrHeight);
}
