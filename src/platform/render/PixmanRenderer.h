#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/WorkerPool.h"
#include "platform/render/Renderer.h"

union pixman_image;

// Renderer that composites in memory with pixman, whose SIMD paths keep scaled, blended and
// rotated copies fast without a GPU: the headless host's output, and the desktop's when the
// machine has no accelerated renderer. Pixels are kept premultiplied. Drawing is recorded and
// carried out when the frame is shown or read (or the target changes), in horizontal bands side
// by side on a few threads; each band replays every drawing within its rows, so the picture is
// the same as one drawn in order.
class PixmanRenderer : public Renderer {
public:
    // Draws into a w × h buffer of its own, with `threads` bands at once.
    PixmanRenderer(int w, int h, unsigned threads = DefaultThreads());
    ~PixmanRenderer() override;
    PixmanRenderer(const PixmanRenderer&) = delete;
    PixmanRenderer& operator=(const PixmanRenderer&) = delete;
    // Makes the output a new size (its content is lost).
    void Resize(int w, int h);
    // Called by Present with the output (premultiplied 0xAARRGGBB rows, `stride` bytes apart).
    std::function<void(const uint32_t* pixels, int w, int h, int stride)> onPresent;

    Vec2 OutputSize() const override;
    void Clear(Color c) override;
    void FillRect(const Rect& r, Color c) override;
    void DrawTexture(const Texture& t, const Rect& dst, Color tint, float angleDegrees,
                     const Rect* src) override;
    void SetClip(const std::optional<Rect>& clip) override;
    Texture* CreateTexture(int w, int h, const uint32_t* argb) override;
    Texture* AdoptPremultiplied(int w, int h, std::vector<uint32_t>&& argb) override;
    bool UpdateTexture(Texture& t, const uint32_t* argb) override;
    Texture* CreateTarget(int w, int h) override;
    void SetTarget(Texture* target) override;
    void DestroyTexture(Texture* t) override;
    void Finish() override { Flush(); }
    void Present() override;
    bool ReadPixels(std::vector<uint32_t>& argb, int& w, int& h) override;

    static unsigned DefaultThreads();

private:
    // One recorded drawing: a fill (no source) or a copy of `source` through `transform`
    // (destination pixel → source pixel; none: placed unscaled at x0, y0).
    struct Op {
        pixman_image* source = nullptr; // a reference of its own
        bool fill = false, replace = false, pad = false, transformed = false;
        uint16_t colour[4] = {};            // fill colour, or the alpha of a copy (premultiplied, 16 bits)
        int32_t matrix[2][3] = {};          // pixman fixed point
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the area touched, in target pixels
        std::optional<Rect> clip;
    };
    // A tinted copy of part of a texture, kept while frames keep drawing it so (a sprite tinted
    // while its colour is not baked yet, through a whole scale animation).
    struct TintKey {
        pixman_image* whole;
        int sx, sy, sw, sh;
        uint16_t r, g, b;
        auto operator<=>(const TintKey&) const = default;
    };
    struct TintCopy {
        pixman_image* copy; // a reference of its own; `whole` is held too, so its address stays its own
        uint64_t frame;     // last drawn in
    };
    // The tinted copy for `key`, made now unless a recent frame made it; nullptr when out of memory.
    pixman_image* Tinted(const TintKey& key);
    // Lets go of the copies of `whole` (its pixels changed), or with nullptr of every copy.
    void DropTinted(pixman_image* whole);
    void Record(Op op);
    // Carries out the recorded drawing on the current target.
    void Flush();
    void Replay(pixman_image* dest, int bandTop, int bandBottom) const;
    pixman_image* Target() const { return target_ ? target_ : output_; }
    pixman_image* output_ = nullptr;
    pixman_image* target_ = nullptr; // nullptr: the output
    std::optional<Rect> clip_;
    std::vector<Op> ops_;
    std::map<TintKey, TintCopy> tinted_;
    uint64_t frame_ = 0; // frames presented
    unsigned threads_;
    WorkerPool pool_;
};
