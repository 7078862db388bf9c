#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/WorkerPool.h"

class Renderer;
class SvgRasterizer;
struct Texture;

// What to draw for a sprite: a texture, stretched to the drawn rectangle, multiplied by `tint`.
struct SpriteDraw {
    Texture* texture = nullptr;
    Color tint = Color::White();
    explicit operator bool() const { return texture != nullptr; }
};

// Sprites made from SVG files (or built-in shapes) rasterised with librsvg (the SVG module, SvgRasterizer) at
// the pixel size they are drawn at, and cached. Ids: a content path ("art/block.svg"), "shape:rrect:R" (white
// rounded rectangle, corner radius R × the shorter side, drawn at the asked size), "shape:circle", or
// "shape:shadow:R:B" (a rounded rectangle blurred by B × the shorter side, inset so the blur stays
// inside; so a shadow keeps its id while it is scaled).
// A colour is baked in (multiplied) once a size and colour have been asked for a few times, which
// keeps the software renderer on its fast paths; while a size or a colour is still changing (a scale
// tween, a colour fade, a particle) a raster already made stands in, scaled and tinted, so an
// animation costs no new rasters frame after frame.
// Rasters are made on worker threads. A frame asks for what it will draw first (Prefetch), so the
// rasters a new screen needs are made side by side; a drawing then waits for its raster at most
// `waitBudgetMs` a frame, after which a stand-in (or nothing) is drawn until the raster is ready.
// Without a budget, rasters are taken in only all together, in the order they were asked for, so
// what stands in where is the same however busy the machine is.
class SpriteCache {
public:
    // Rasters come from `svg` (one of the cache's own, loaded with the first raster, when none).
    SpriteCache(Renderer& renderer, std::string contentDir, unsigned rasterThreads = DefaultThreads(),
                std::shared_ptr<SvgRasterizer> svg = nullptr);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;
    // How to draw the sprite at w × h pixels in `colour`; empty when it cannot be read (logged
    // once) or its raster is not ready within the frame's budget.
    SpriteDraw Draw(const std::string& id, int w, int h, Color colour = Color::White());
    // Starts the raster that drawing the sprite so would need, without waiting for it.
    void Prefetch(const std::string& id, int w, int h, Color colour = Color::White());
    // The sprite rasterised at exactly w × h pixels with `bake` baked in (waiting for it); nullptr
    // when unreadable.
    Texture* Get(const std::string& id, int w, int h, Color bake = Color::White());
    // True when the sprite's SVG could not be read.
    bool Unreadable(const std::string& id) const { return failed_.count(id) > 0; }
    // The sprite's own size in pixels (its SVG's intrinsic size); 100 × 100 for shapes.
    Vec2 NaturalSize(const std::string& id);
    // The sprite's own colour where a w × h raster of it covers the point `at` (0..1 across, y down),
    // its coverage as the alpha; nothing when unreadable. Rasterises anew, for layout checks, not frames.
    std::optional<Color> ColourAt(const std::string& id, int w, int h, Vec2 at);
    // Drops every cached texture (e.g. after the renderer was rebuilt).
    void Clear();
    // A new frame is being drawn (what "asked for frame after frame" counts in): takes in the
    // rasters finished meanwhile (without a budget, waits for them all) and renews the frame's
    // waiting budget.
    void NextFrame();
    // Takes in the rasters finished meanwhile, within the frame; true when none is being made.
    bool TakeMade();
    // Milliseconds a frame may wait for rasters; below zero, every drawing waits for its exact
    // raster as soon as it is worth making, and a frame starts with every raster asked for so far,
    // so frames do not depend on the machine's speed.
    double waitBudgetMs = -1;
    // Bytes of rasters kept; past it the least recently used go (made again when asked for), but
    // never one drawn in the current frame, so a frame that needs more than the budget keeps it all.
    size_t budgetBytes = BudgetForScreen(1080, 1920);
    // Screens of pixels kept: the busiest frame of a 20-level play draws under three screens of
    // rasters (layers, panels, effects); the fourth keeps most of the screen gone back to.
    static constexpr size_t kScreensKept = 4;
    // The budget for a w × h screen.
    static size_t BudgetForScreen(int w, int h);
    // Bytes of the rasters kept now.
    size_t bytes() const { return bytes_; }

    static unsigned DefaultThreads();

private:
    // One raster of a sprite: the colour baked in and its size; `kept` while in the cache.
    struct Made {
        uint32_t rgb = 0;
        int w = 0, h = 0;
        bool kept = true;
        bool Same(const Made& o) const { return rgb == o.rgb && w == o.w && h == o.h; }
    };
    struct Entry {
        Texture* tex = nullptr;
        uint64_t lastUse = 0;
        uint64_t frame = 0; // the last frame it was drawn in
        std::string id;
        Made made;
    };
    // A raster being made on a worker; `pixels` are premultiplied, empty when the SVG was unreadable.
    struct Job {
        std::string key, id;
        Made made;
        uint64_t asked = 0; // the order it was asked for in
        std::vector<uint32_t> pixels;
    };
    // Where workers leave their finished jobs.
    struct Finished {
        std::mutex mutex;
        std::condition_variable ready;
        std::vector<std::shared_ptr<Job>> jobs;
    };
    SpriteDraw Resolve(const std::string& id, int w, int h, Color colour, bool mayWait);
    static uint32_t Rgb(Color c);
    static size_t Bytes(const Made& m) { return size_t(m.w) * size_t(m.h) * 4; }
    static std::string Key(const std::string& id, int w, int h, uint32_t rgb);
    Texture* Cached(const std::string& key);
    // A raster of the sprite (in `rgb`, or any colour) of about the same shape: between half and
    // twice w × h when `close`, else of any size; the closest larger one first.
    std::optional<Made> Nearby(const std::string& id, std::optional<uint32_t> rgb, int w, int h, bool close);
    // The raster's texture; one evicted is made again when frames wait for rasters, else nullptr.
    Texture* TextureOf(const std::string& id, const std::optional<Made>& m);
    // True once the same raster has been asked for in enough frames in a row to be worth making.
    bool Wanted(const std::string& key);
    static constexpr int kAsksBeforeMaking = 3;
    // Starts making the raster unless it is cached, being made or unreadable.
    void Request(const std::string& id, int w, int h, Color bake);
    // Waits for a requested raster, within the frame's budget unless `always`; true when it is in.
    bool Await(const std::string& key, bool always);
    // Waits until every raster asked for is made and takes them in.
    void AwaitAll();
    // Takes in the finished rasters, in the order they were asked for.
    void Collect();
    std::string Svg(const std::string& id, int w, int h, bool& ok);
    // Drops the least recently used rasters until the budget holds, keeping the frame's own.
    void Evict();
    Renderer& renderer_;
    std::string contentDir_;
    std::shared_ptr<SvgRasterizer> svg_; // shared with the rasters under way
    std::unordered_map<std::string, Entry> cache_;
    std::unordered_map<std::string, std::string> files_;
    std::unordered_map<std::string, Vec2> natural_;
    std::unordered_map<std::string, bool> failed_;
    std::unordered_map<std::string, std::vector<Made>> made_; // by sprite id, evicted ones too
    struct Ask {
        uint64_t frame = 0;
        int streak = 0;
    };
    std::unordered_map<std::string, Ask> asks_;
    std::unordered_set<std::string> pending_;
    std::shared_ptr<Finished> finished_ = std::make_shared<Finished>();
    double waitLeftMs_ = 0;
    uint64_t frame_ = 1;
    uint64_t clock_ = 0;
    uint64_t asked_ = 0;
    size_t bytes_ = 0;
    WorkerPool pool_; // last: stopped first, before what its jobs hand their results to
};
