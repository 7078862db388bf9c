#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

// A texture owned by a renderer.
struct Texture {
    int width = 0, height = 0;
    void* native = nullptr;
    bool opaque = false; // every pixel fully opaque: drawn without blending when untinted
};

// Drawing surface of a host. Coordinates are output pixels with y down from the top-left corner.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Size of the output in pixels.
    virtual Vec2 OutputSize() const = 0;
    // Fills the whole target.
    virtual void Clear(Color c) = 0;
    // Fills a rectangle with a colour (alpha blended).
    virtual void FillRect(const Rect& r, Color c) = 0;
    // Draws a texture stretched to `dst`, tinted by `tint` (multiplied), rotated about the centre.
    virtual void DrawTexture(const Texture& t, const Rect& dst, Color tint, float angleDegrees = 0,
                             const Rect* src = nullptr) = 0;
    // Limits drawing to a rectangle; nothing lifts the limit.
    virtual void SetClip(const std::optional<Rect>& clip) = 0;
    // Makes a texture from straight-alpha 0xAARRGGBB pixels.
    virtual Texture* CreateTexture(int w, int h, const uint32_t* argb) = 0;
    // Makes a texture from premultiplied 0xAARRGGBB pixels, taking them over where it can.
    virtual Texture* AdoptPremultiplied(int w, int h, std::vector<uint32_t>&& argb);
    // Replaces every pixel of `t` with straight-alpha 0xAARRGGBB pixels of its own size (a video's
    // next frame into the texture it already has); an opaque texture ignores their alpha.
    virtual bool UpdateTexture(Texture& t, const uint32_t* argb) = 0;
    // Makes a texture that can be drawn into.
    virtual Texture* CreateTarget(int w, int h) = 0;
    // Draws into `target` (nullptr: the output) until changed again.
    virtual void SetTarget(Texture* target) = 0;
    virtual void DestroyTexture(Texture* t) = 0;
    // Carries out the frame's drawing, which a renderer may have held back until now.
    virtual void Finish() {}
    // Shows the frame (desktop) or keeps it for capture (headless).
    virtual void Present() = 0;
    // The next Present shows the whole frame, even where it draws what the one shown last did (the
    // window was uncovered, resized or shown again).
    virtual void Invalidate() {}
    // True when Present waits for the display's refresh (vsync), which then paces the frames.
    virtual bool WaitsForDisplay() const { return false; }
    // Reads the output as 0xAARRGGBB pixels.
    virtual bool ReadPixels(std::vector<uint32_t>& argb, int& w, int& h) = 0;
    // Writes the output to a PNG file; false and a log line on failure.
    bool SavePng(const std::string& path);
};

// Draws `t` as nine pieces over `dst`: corners of `margin` pixels as they are, edges stretched
// along, and the inside filled with `inside`. The texture was made `rasterWidth` wide with that
// margin; a stand-in of another size has its margin scaled to it.
void DrawNinePieces(Renderer& renderer, const Texture& t, int rasterWidth, int margin, const Rect& dst,
                    Color tint, Color inside);

// One 0xAARRGGBB pixel from straight to premultiplied alpha and back.
inline uint32_t Premultiply(uint32_t p) {
    const uint32_t a = p >> 24;
    auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (pm((p >> 16) & 255) << 16) | (pm((p >> 8) & 255) << 8) | pm(p & 255);
}
inline uint32_t Unpremultiply(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    auto un = [a](uint32_t c) { return c >= a ? 255u : (c * 255 + a / 2) / a; };
    return (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
}

// Writes 0xAARRGGBB pixels to a PNG file.
bool WritePng(const std::string& path, const std::vector<uint32_t>& argb, int w, int h);
