#pragma once
#include <functional>
#include <memory>

#include "platform/services/PictureDecoder.h"
#include "platform/ui/Graphic.h"

struct Texture;

// An image of pixels made at run time: a decoded picture (its texture is made when first drawn
// and goes with the component) or a texture another part owns, asked for anew every frame (a
// video's output). Draws nothing while it has neither; `preserveAspect` fits the pixels inside the
// rectangle instead of stretching them over it.
class RawImage : public Graphic {
public:
    bool preserveAspect = false;
    // Shows `picture` (nullptr: nothing).
    void SetPicture(std::shared_ptr<const Picture> picture);
    // Shows whatever `source` gives each frame (a video's current frame).
    void SetTextureSource(std::function<Texture*()> source);
    // The shown picture's own size in pixels, or (0, 0).
    Vec2 NativeSize() const;
    void Draw(DrawContext& ctx) override;
    void OnDestroy() override;

private:
    void DropTexture();
    std::shared_ptr<const Picture> picture_;
    std::function<Texture*()> source_;
    Texture* made_ = nullptr; // the picture's texture, owned here
};
