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
    // Makes a texture that can be drawn into.
    virtual Texture* CreateTarget(int w, int h) = 0;
    // Draws into `target` (nullptr: the output) until changed again.
    virtual void SetTarget(Texture* target) = 0;
    virtual void DestroyTexture(Texture* t) = 0;
    // Shows the frame (desktop) or keeps it for capture (headless).
    virtual void Present() = 0;
    // Reads the output as 0xAARRGGBB pixels.
    virtual bool ReadPixels(std::vector<uint32_t>& argb, int& w, int& h) = 0;
    // Writes the output to a PNG file; false and a log line on failure.
    bool SavePng(const std::string& path);
};

// Writes 0xAARRGGBB pixels to a PNG file.
bool WritePng(const std::string& path, const std::vector<uint32_t>& argb, int w, int h);
