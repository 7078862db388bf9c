#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Renderer;
class SpriteCache;
class TextRenderer;

// What a graphic needs while it draws: the renderer and caches, the output size, the alpha of the
// canvas groups above it and the clip of the masks above it (pixels, y down).
struct DrawContext {
    Renderer* renderer = nullptr;
    SpriteCache* sprites = nullptr;
    TextRenderer* text = nullptr;
    Vec2 screen{};
    float alpha = 1;
    bool clipped = false;
    Rect clip{};
};

// Base of every drawn interface element: a colour and whether it takes pointer hits.
class Graphic : public Component {
public:
    Color color = Color::White();
    // Multiplies `color` when drawn; the state colours of buttons go here.
    Color tint = Color::White();
    // True when the pointer can hit this element (the event system raycasts these).
    bool raycastTarget = true;
    // Draws the element into its rectangle.
    virtual void Draw(DrawContext& ctx) = 0;
    // Starts what drawing it will need (sprite rasters) without drawing; called before Draw.
    virtual void Prefetch(DrawContext&) {}
    // The element's rectangle in output pixels (y down), as drawn this frame.
    Rect ScreenRect(const DrawContext& ctx) const;
    // Whether what it draws stays near its rectangle, so that it can be skipped while that is out of view.
    virtual bool DrawsNearItsRect() const { return true; }
};
