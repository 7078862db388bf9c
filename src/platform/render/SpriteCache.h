#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/core/Math.h"

class Renderer;
struct Texture;

// Sprites made from SVG files (or built-in shapes) rasterised with librsvg at the pixel size they
// are drawn at, and cached. Ids: a content path ("art/block.svg"), "shape:rrect:R" (white rounded
// rectangle, corner radius R × the shorter side, drawn at the asked size), "shape:circle", or
// "shape:shadow:R:B" (a rounded rectangle blurred by B pixels, inset so the blur stays inside).
// A colour can be baked in (multiplied), which keeps the software renderer on its fast paths.
class SpriteCache {
public:
    SpriteCache(Renderer& renderer, std::string contentDir);
    ~SpriteCache();
    // The sprite at exactly w × h pixels; nullptr (logged once) when it cannot be read.
    Texture* Get(const std::string& id, int w, int h, Color bake = Color::White());
    // The sprite's own size in pixels (its SVG's intrinsic size); 100 × 100 for shapes.
    Vec2 NaturalSize(const std::string& id);
    // Drops every cached texture (e.g. after the renderer was rebuilt).
    void Clear();
    size_t budgetPixels = 48u << 20;

private:
    struct Entry {
        Texture* tex = nullptr;
        uint64_t lastUse = 0;
    };
    std::string Svg(const std::string& id, int w, int h, bool& ok);
    Texture* Rasterize(const std::string& id, int w, int h, Color bake);
    void Evict();
    Renderer& renderer_;
    std::string contentDir_;
    std::unordered_map<std::string, Entry> cache_;
    std::unordered_map<std::string, std::string> files_;
    std::unordered_map<std::string, Vec2> natural_;
    std::unordered_map<std::string, bool> failed_;
    uint64_t clock_ = 0;
    size_t pixels_ = 0;
};
