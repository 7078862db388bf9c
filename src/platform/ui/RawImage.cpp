/*
 * Draws either a decoded picture or a texture fetched from a callback each frame; setting one
 * clears the other. Only the picture's texture is held in made_, created by the first Draw that
 * has a renderer and let go by DropTexture when the content is replaced or the component
 * destroyed.
 */
#include "platform/ui/RawImage.h"

#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

void RawImage::SetPicture(std::shared_ptr<const Picture> picture) {
    DropTexture();
    source_ = nullptr;
    picture_ = std::move(picture);
}

void RawImage::SetTextureSource(std::function<Texture*()> source) {
    DropTexture();
    picture_.reset();
    source_ = std::move(source);
}

Vec2 RawImage::NativeSize() const {
    return picture_ ? Vec2{float(picture_->width), float(picture_->height)} : Vec2{0, 0};
}

void RawImage::Draw(DrawContext& ctx) {
    if (!ctx.renderer) return;
    Texture* t = nullptr;
    if (picture_) {
        if (!made_)
            made_ = ctx.renderer->CreateTexture(picture_->width, picture_->height, picture_->argb.data());
        t = made_;
    } else if (source_) {
        // Not stored in made_, so DropTexture never destroys a texture that belongs to another
        // part.
        t = source_();
    }
    Color c = color * tint;
    c.a *= ctx.alpha;
    if (!t || c.a <= 0.002f) return;
    const Rect box = ScreenRect(ctx);
    ctx.renderer->DrawTexture(*t, preserveAspect ? FitInside(box, {float(t->width), float(t->height)}) : box,
                              c);
}

void RawImage::DropTexture() {
    if (!made_) return;
    if (Runtime* rt = Runtime::TryCurrent(); rt && rt->renderer) rt->renderer->DestroyTexture(made_);
    made_ = nullptr;
}

void RawImage::OnDestroy() { DropTexture(); }
