#pragma once
#include <optional>
#include <string>

#include "platform/ui/Graphic.h"

// An image: a solid colour, or a sprite tinted by the colour. Sprites are SVG content paths or
// built-in shapes (see SpriteCache); `rounded` draws a rounded rectangle with that corner radius in
// canvas units; `preserveAspect` fits the sprite inside the rectangle. Vector sprites are drawn at
// their drawn size, so Sliced draws like Simple (corners keep their radius either way).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };
    std::string sprite;
    Type type = Type::Simple;
    float rounded = 0;
    bool preserveAspect = false;
    // Sets the rectangle's size to the sprite's own pixel size times `scale`.
    void SetNativeSize(float scale = 1);
    void Draw(DrawContext& ctx) override;
    void Prefetch(DrawContext& ctx) override;

private:
    // How the image draws this frame: the sprite id (empty: a plain fill), where, in what colour,
    // and the raster asked for: the drawn size, or for a large rounded rectangle a small one
    // drawn as nine pieces with corners of `margin` pixels.
    struct Look {
        std::string id;
        Rect rect;
        Color colour;
        float angle = 0;
        int rasterW = 0, rasterH = 0, margin = 0;
    };
    std::optional<Look> LookNow(DrawContext& ctx);
};
