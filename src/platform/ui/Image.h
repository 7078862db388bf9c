#pragma once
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
};
