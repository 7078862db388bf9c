#pragma once
#include <climits>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/WorkerPool.h"
#include "platform/render/Renderer.h"

union pixman_image;

// Renderer that composites in memory with pixman, whose SIMD paths keep scaled, blended and
// rotated copies fast without a GPU: the headless host's output, and the desktop's when the
// machine has no accelerated renderer. Pixels are kept premultiplied. Drawing is recorded and
// carried out when the frame is shown or read (or the target changes), in horizontal bands side
// by side on a few threads; each band replays every drawing within its rows, so the picture is
// the same as one drawn in order. A frame shown after one that drew the same (the same drawings of
// the same unchanged textures) composites and shows only the rows where the two differ, or nothing.
class PixmanRenderer : public Renderer {
public:
    // Draws into a w × h buffer of its own, with `threads` bands at once.
    PixmanRenderer(int w, int h, unsigned threads = DefaultThreads());
    ~PixmanRenderer() override;
    PixmanRenderer(const PixmanRenderer&) = delete;
    PixmanRenderer& operator=(const PixmanRenderer&) = delete;
    // Makes the output a new size (its content is lost).
    void Resize(int w, int h);
    // Called by Present with the output (premultiplied 0xAARRGGBB rows, `stride` bytes apart), of
    // which rows `top` to `bottom` (exclusive) changed since the last call; not called when none did.
    std::function<void(const uint32_t* pixels, int w, int h, int stride, int top, int bottom)> onPresent;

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
    void Finish() override;
    void Present() override;
    void Invalidate() override { invalidated_ = true; }
    bool ReadPixels(std::vector<uint32_t>& argb, int& w, int& h) override;

    static unsigned DefaultThreads();

private:
    // One recorded drawing: a fill (no texture) or a copy of `texture` (its part at sx, sy, sw × sh
    // when `part`, tinted by `tint` when `tinted`) through `transform` (destination pixel → source
    // pixel; none: placed unscaled at x0, y0). The copy's own image, `source`, is made when the
    // drawing is carried out.
    struct Op {
        pixman_image* texture = nullptr; // a reference of its own
        pixman_image* source = nullptr;  // a reference of its own
        bool fill = false, replace = false, pad = false, transformed = false, part = false, tinted = false;
        bool covers = false;                // opaque over the whole target: what was there before is hidden
        uint16_t colour[4] = {};            // fill colour, or the alpha of a copy (premultiplied, 16 bits)
        uint16_t tint[3] = {};              // the copy's colour multiplier
        int sx = 0, sy = 0, sw = 0, sh = 0; // the part of the texture
        int32_t matrix[2][3] = {};          // pixman fixed point
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the area touched, in target pixels
        std::optional<Rect> clip;
    };
    // True when the two draw the same pixels into the same place.
    static bool SameDrawing(const Op& a, const Op& b);
    void Record(Op op);
    // Carries out the recorded drawing on the current target.
    void Flush();
    // Makes the source image of each recorded copy within rows `top` to `bottom`.
    void MakeSources(int top, int bottom);
    // Replays the recorded drawing within rows `top` to `bottom` of the current target, in bands.
    void Composite(int top, int bottom);
    // Drops a recorded drawing's references.
    static void Release(Op& op);
    // Drops the drawings' references and the drawings.
    static void Release(std::vector<Op>& ops);
    // The output's rows whose drawing differs from the frame shown last: all when that cannot be
    // told, none (top == bottom) when the frame draws what is shown.
    std::pair<int, int> ChangedRows() const;
    void Replay(pixman_image* dest, int bandTop, int bandBottom) const;
    pixman_image* Target() const { return target_ ? target_ : output_; }
    pixman_image* output_ = nullptr;
    pixman_image* target_ = nullptr; // nullptr: the output
    std::optional<Rect> clip_;
    std::vector<Op> ops_;
    // The output's drawing as last shown (textures only), and whether the output still holds just
    // that: not after a resize or the output drawn outside Present.
    std::vector<Op> shown_;
    bool shownValid_ = false;
    bool invalidated_ = false;
    // Counts the changes to textures' pixels (updates, drawing into targets), which the drawing
    // shown last could have read.
    uint64_t textureChanges_ = 0, shownChanges_ = 0;
    // The output's rows composited since onPresent was last called.
    int unshownTop_ = INT_MAX, unshownBottom_ = 0;
    unsigned threads_;
    WorkerPool pool_;
};
