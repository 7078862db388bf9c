#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

class Renderer;
struct Texture;

// What to draw for a sprite: a texture, stretched to the drawn rectangle, multiplied by `tint`.
struct SpriteDraw {
    Texture* texture = nullptr;
    Color tint = Color::White();
    explicit operator bool() const { return texture != nullptr; }
};

// Sprites made from SVG files (or built-in shapes) rasterised with librsvg at the pixel size they
// are drawn at, and cached. Ids: a content path ("art/block.svg"), "shape:rrect:R" (white rounded
// rectangle, corner radius R × the shorter side, drawn at the asked size), "shape:circle", or
// "shape:shadow:R:B" (a rounded rectangle blurred by B pixels, inset so the blur stays inside).
// A colour is baked in (multiplied) once a size and colour have been asked for a few times, which
// keeps the software renderer on its fast paths; while a size or a colour is still changing (a scale
// tween, a colour fade, a particle) a raster already made stands in, scaled and tinted, so an
// animation costs no new rasters frame after frame.
class SpriteCache {
public:
    SpriteCache(Renderer& renderer, std::string contentDir);
    ~SpriteCache();
    // How to draw the sprite at w × h pixels in `colour`; empty (logged once) when it cannot be read.
    SpriteDraw Draw(const std::string& id, int w, int h, Color colour = Color::White());
    // The sprite rasterised at exactly w × h pixels with `bake` baked in; nullptr when unreadable.
    Texture* Get(const std::string& id, int w, int h, Color bake = Color::White());
    // The sprite's own size in pixels (its SVG's intrinsic size); 100 × 100 for shapes.
    Vec2 NaturalSize(const std::string& id);
    // Drops every cached texture (e.g. after the renderer was rebuilt).
    void Clear();
    // A new frame is being drawn (what "asked for frame after frame" counts in).
    void NextFrame() { ++frame_; }
    size_t budgetPixels = 48u << 20;

private:
    struct Entry {
        Texture* tex = nullptr;
        uint64_t lastUse = 0;
    };
    // The rasters made of one sprite in one colour, by size.
    struct Sizes {
        std::vector<std::pair<int, int>> made;
    };
    static std::string Key(const std::string& id, int w, int h, Color bake);
    static std::string Family(const std::string& id, Color bake);
    Texture* Cached(const std::string& key);
    // A raster of the sprite in `bake`, of about the same shape, between half and twice w × h.
    Texture* Nearby(const std::string& id, Color bake, int w, int h);
    // True once the same raster has been asked for in enough frames in a row to be worth making.
    bool Wanted(const std::string& key);
    static constexpr int kAsksBeforeMaking = 3;
    std::string Svg(const std::string& id, int w, int h, bool& ok);
    Texture* Rasterize(const std::string& id, int w, int h, Color bake);
    void Evict();
    Renderer& renderer_;
    std::string contentDir_;
    std::unordered_map<std::string, Entry> cache_;
    std::unordered_map<std::string, std::string> files_;
    std::unordered_map<std::string, Vec2> natural_;
    std::unordered_map<std::string, bool> failed_;
    std::unordered_map<std::string, Sizes> sizes_;
    struct Ask {
        uint64_t frame = 0;
        int streak = 0;
    };
    std::unordered_map<std::string, Ask> asks_;
    uint64_t frame_ = 1;
    uint64_t clock_ = 0;
    size_t pixels_ = 0;
};
