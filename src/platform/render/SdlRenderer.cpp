/*
 * Passes each drawing call straight to SDL, so nothing is recorded on this side and Present only
 * swaps the frame in. Textures carry their SDL_Texture in `native`, and the SDL renderer made in
 * the constructor is shared by every method. When SDL cannot make one, the pointer stays null, so
 * callers check ok() before they draw or create textures.
 */
#include "platform/render/SdlRenderer.h"

#include <SDL.h>

#include <cmath>

#include "platform/log/Log.h"

SdlRenderer::SdlRenderer(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// SDL_DestroyRenderer frees the SDL textures too but not the Texture structs, so DestroyTexture
// has to come before this.
SdlRenderer::~SdlRenderer() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

const char* SdlRenderer::Name() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "";
    return info.name;
}

Vec2 SdlRenderer::OutputSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::Clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, c.R8(), c.G8(), c.B8(), c.A8());
    SDL_RenderClear(renderer_);
}

static SDL_FRect ToSdl(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

// Whole pixels, so that edges stay sharp.
static SDL_Rect Snap(const Rect& r) {
    // Rounds the edges, not the size, so touching rectangles stay touching: x 0.4 and w 10.4 give
    // edges 0 and 11, and a neighbour starting at 10.8 starts at 11 too.
    int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

void SdlRenderer::FillRect(const Rect& r, Color c) {
    SDL_SetRenderDrawColor(renderer_, c.R8(), c.G8(), c.B8(), c.A8());
    // An opaque fill gives the same pixels without blending. The mode sticks to the renderer,
    // hence it is set for every fill.
    SDL_SetRenderDrawBlendMode(renderer_, c.A8() == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Rect sr = Snap(r);
    SDL_RenderFillRect(renderer_, &sr);
}

void SdlRenderer::DrawTexture(const Texture& t, const Rect& dst, Color tint, float angleDegrees,
                              const Rect* src) {
    auto* tex = static_cast<SDL_Texture*>(t.native);
    // SDL keeps both multipliers on the texture, so leaving them out would repeat the tint of its
    // last drawing.
    SDL_SetTextureColorMod(tex, tint.R8(), tint.G8(), tint.B8());
    SDL_SetTextureAlphaMod(tex, tint.A8());
    SDL_FRect d = ToSdl(dst);
    SDL_Rect s;
    // Fractions of the source part are cut off, as SDL takes it in whole texels; `dst` keeps its
    // fractions.
    if (src)
        s = {static_cast<int>(src->x), static_cast<int>(src->y), static_cast<int>(src->w),
             static_cast<int>(src->h)};
    // SDL turns clockwise for positive angles, so the negation makes positive degrees turn
    // counterclockwise; the null centre means the middle of `d`.
    if (angleDegrees == 0)
        SDL_RenderCopyF(renderer_, tex, src ? &s : nullptr, &d);
    else
        SDL_RenderCopyExF(renderer_, tex, src ? &s : nullptr, &d, -angleDegrees, nullptr, SDL_FLIP_NONE);
}

void SdlRenderer::SetClip(const std::optional<Rect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{static_cast<int>(clip->x), static_cast<int>(clip->y), static_cast<int>(clip->w + 0.5f),
               static_cast<int>(clip->h + 0.5f)};
    SDL_RenderSetClipRect(renderer_, &r);
}

Texture* SdlRenderer::CreateTexture(int w, int h, const uint32_t* argb) {
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) return nullptr;
    // The pitch of w * 4 bytes expects rows packed without padding.
    SDL_UpdateTexture(tex, nullptr, argb, w * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    bool opaque = true;
    for (size_t i = 0, n = size_t(w) * h; i < n && opaque; ++i)
        opaque = (argb[i] >> 24) == 255;
    return new Texture{w, h, tex, opaque};
}

bool SdlRenderer::UpdateTexture(Texture& t, const uint32_t* argb) {
    return SDL_UpdateTexture(static_cast<SDL_Texture*>(t.native), nullptr, argb, t.width * 4) == 0;
}

Texture* SdlRenderer::CreateTarget(int w, int h) {
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return new Texture{w, h, tex};
}

void SdlRenderer::SetTarget(Texture* target) {
    SDL_SetRenderTarget(renderer_, target ? static_cast<SDL_Texture*>(target->native) : nullptr);
}

void SdlRenderer::DestroyTexture(Texture* t) {
    // Frees both the SDL texture and the struct, so the pointer is dead afterwards; null is
    // accepted.
    if (!t) return;
    SDL_DestroyTexture(static_cast<SDL_Texture*>(t->native));
    delete t;
}

void SdlRenderer::Present() { SDL_RenderPresent(renderer_); }

bool SdlRenderer::WaitsForDisplay() const {
    // Asks for the flags the renderer really got, since a driver may not grant the vsync that was
    // requested.
    SDL_RendererInfo info;
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC);
}

bool SdlRenderer::ReadPixels(std::vector<uint32_t>& argb, int& w, int& h) {
    Vec2 s = OutputSize();
    w = static_cast<int>(s.x);
    h = static_cast<int>(s.y);
    argb.assign(static_cast<size_t>(w) * h, 0);
    // Reads whatever target is current. SDL leaves the back buffer undefined once presented, so a
    // frame has to be read before Present. On failure w and h are set and argb is all zeros.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) != 0) {
        Log::Error(std::string("could not read the frame: ") + SDL_GetError());
        return false;
    }
    return true;
}
