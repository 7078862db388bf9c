#include "platform/render/PixmanRenderer.h"

#include <pixman.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <thread>

#include "platform/log/Log.h"

namespace {
pixman_image_t* Native(const Texture& t) { return static_cast<pixman_image_t*>(t.native); }

uint16_t Channel(float v) { return uint16_t(std::clamp(v, 0.f, 1.f) * 65535.f + 0.5f); }

// Whole pixels, as the other renderer snaps them.
pixman_box32_t Snap(const Rect& r) {
    return {int32_t(std::lround(r.x)), int32_t(std::lround(r.y)), int32_t(std::lround(r.x + r.w)),
            int32_t(std::lround(r.y + r.h))};
}

// An image over `px` that frees them with itself.
pixman_image_t* ImageOver(std::vector<uint32_t>&& px, int w, int h, bool opaque) {
    auto* keep = new std::vector<uint32_t>(std::move(px));
    pixman_image_t* img =
        pixman_image_create_bits(opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, w, h, keep->data(), w * 4);
    if (!img) {
        delete keep;
        return nullptr;
    }
    pixman_image_set_destroy_function(
        img, [](pixman_image_t*, void* data) { delete static_cast<std::vector<uint32_t>*>(data); }, keep);
    return img;
}

// A second image over the same pixels (each band thread works on images of its own).
pixman_image_t* Alias(pixman_image_t* img, int x = 0, int y = 0, int w = -1, int h = -1) {
    const int stride = pixman_image_get_stride(img);
    uint32_t* bits = pixman_image_get_data(img) + size_t(y) * (stride / 4) + x;
    return pixman_image_create_bits(pixman_image_get_format(img), w < 0 ? pixman_image_get_width(img) : w,
                                    h < 0 ? pixman_image_get_height(img) : h, bits, stride);
}
} // namespace

unsigned PixmanRenderer::DefaultThreads() {
    // The main thread draws a band too; leave cores to the rasters being made meanwhile.
    unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores / 2, 1u, 6u);
}

PixmanRenderer::PixmanRenderer(int w, int h, unsigned threads)
    : threads_(std::max(1u, threads)), pool_(threads_) {
    Resize(w, h);
    // The bands' threads are there for the first frame.
    if (threads_ > 1) pool_.StartAll();
}

PixmanRenderer::~PixmanRenderer() {
    // Unrecorded: nothing is drawn after the end.
    Release(ops_);
    Release(shown_);
    pool_.Shutdown();
    if (output_) pixman_image_unref(output_);
}

void PixmanRenderer::Resize(int w, int h) {
    Flush();
    Release(shown_);
    shownValid_ = false;
    if (output_) pixman_image_unref(output_);
    output_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, std::max(1, w), std::max(1, h), nullptr, 0);
    if (!output_) {
        Log::Error("no offscreen renderer: out of memory");
    } else {
        // Touched now: the first frame would otherwise pay for mapping every page of it.
        pixman_color_t clear{0, 0, 0, 0};
        pixman_box32_t all{0, 0, pixman_image_get_width(output_), pixman_image_get_height(output_)};
        pixman_image_fill_boxes(PIXMAN_OP_SRC, output_, &clear, 1, &all);
    }
    target_ = nullptr;
}

Vec2 PixmanRenderer::OutputSize() const {
    if (!output_) return {};
    return {float(pixman_image_get_width(output_)), float(pixman_image_get_height(output_))};
}

void PixmanRenderer::SetClip(const std::optional<Rect>& clip) { clip_ = clip; }

void PixmanRenderer::Record(Op op) {
    pixman_image_t* dest = Target();
    if (!dest) return Release(op);
    op.x0 = std::max(op.x0, 0), op.y0 = std::max(op.y0, 0);
    op.x1 = std::min(op.x1, pixman_image_get_width(dest)),
    op.y1 = std::min(op.y1, pixman_image_get_height(dest));
    if (op.clip) {
        op.x0 = std::max(op.x0, int(op.clip->x)), op.y0 = std::max(op.y0, int(op.clip->y));
        op.x1 = std::min(op.x1, int(op.clip->x + op.clip->w + 0.5f));
        op.y1 = std::min(op.y1, int(op.clip->y + op.clip->h + 0.5f));
    }
    if (op.x1 <= op.x0 || op.y1 <= op.y0) return Release(op);
    // An opaque drawing over the whole target hides everything before it (the clear under a
    // full-screen background).
    const bool whole = op.x0 == 0 && op.y0 == 0 && op.x1 == pixman_image_get_width(dest) &&
                       op.y1 == pixman_image_get_height(dest);
    const bool opaque = op.fill ? op.replace
                                : !op.transformed && !op.tinted && op.colour[3] == 0xffff &&
                                      pixman_image_get_format(op.texture) == PIXMAN_x8r8g8b8;
    op.covers = whole && opaque;
    if (op.covers) Release(ops_);
    ops_.push_back(op);
}

void PixmanRenderer::Clear(Color c) {
    // The whole target, whatever the clip.
    Op op;
    op.fill = op.replace = true;
    const float a = std::clamp(c.a, 0.f, 1.f);
    op.colour[0] = Channel(c.r * a), op.colour[1] = Channel(c.g * a), op.colour[2] = Channel(c.b * a);
    op.colour[3] = Channel(a);
    op.x1 = op.y1 = 1 << 30;
    Record(op);
}

void PixmanRenderer::FillRect(const Rect& r, Color c) {
    if (c.a <= 0) return;
    Op op;
    op.fill = true;
    op.replace = c.A8() == 255;
    const float a = std::clamp(c.a, 0.f, 1.f);
    op.colour[0] = Channel(c.r * a), op.colour[1] = Channel(c.g * a), op.colour[2] = Channel(c.b * a);
    op.colour[3] = Channel(a);
    const pixman_box32_t b = Snap(r);
    op.x0 = b.x1, op.y0 = b.y1, op.x1 = b.x2, op.y1 = b.y2;
    op.clip = clip_;
    Record(op);
}

void PixmanRenderer::DrawTexture(const Texture& t, const Rect& dst, Color tint, float angleDegrees,
                                 const Rect* src) {
    if (!t.native || dst.w <= 0 || dst.h <= 0 || tint.A8() == 0) return;
    pixman_image_t* whole = Native(t);
    int sx = 0, sy = 0, sw = t.width, sh = t.height;
    if (src) {
        sx = std::clamp(int(src->x), 0, t.width);
        sy = std::clamp(int(src->y), 0, t.height);
        sw = std::clamp(int(src->w), 0, t.width - sx);
        sh = std::clamp(int(src->h), 0, t.height - sy);
        if (sw == 0 || sh == 0) return;
    }
    Op op;
    op.clip = clip_;
    // The source is made when the drawing is carried out: the part drawn (so that samples past its
    // edge are not its neighbours' pixels), or a tinted copy of that part.
    op.texture = pixman_image_ref(whole);
    op.part = src != nullptr;
    op.sx = sx, op.sy = sy, op.sw = sw, op.sh = sh;
    op.tinted = tint.R8() != 255 || tint.G8() != 255 || tint.B8() != 255;
    if (op.tinted) op.tint[0] = Channel(tint.r), op.tint[1] = Channel(tint.g), op.tint[2] = Channel(tint.b);
    // A piece stretched (a nine-piece edge) repeats its edge pixels rather than fading past them.
    op.pad = src && angleDegrees == 0;
    op.colour[3] = Channel(tint.a);
    // On whole pixels, a copy that keeps its size is placed as it is: no filtering, the fast path.
    const pixman_box32_t snapped = Snap(dst);
    const bool exact = angleDegrees == 0 && snapped.x2 - snapped.x1 == sw && snapped.y2 - snapped.y1 == sh;
    if (exact) {
        op.x0 = snapped.x1, op.y0 = snapped.y1;
        op.x1 = op.x0 + sw, op.y1 = op.y0 + sh;
        // Where the copy starts, for the replay to find the source pixel.
        op.matrix[0][2] = op.x0, op.matrix[1][2] = op.y0;
        Record(op);
        return;
    }
    // Destination pixel → source pixel: undo the rotation about the centre, then the stretch.
    const double kx = sw / double(dst.w), ky = sh / double(dst.h);
    const double cx = dst.x + dst.w / 2.0, cy = dst.y + dst.h / 2.0;
    const double th = angleDegrees * M_PI / 180.0, c = std::cos(th), s = std::sin(th);
    // Visual counter-clockwise rotation with y down is [c s; -s c]; its inverse is [c -s; s c].
    const double a11 = c * kx, a12 = -s * kx, a21 = s * ky, a22 = c * ky;
    op.transformed = true;
    op.matrix[0][0] = pixman_double_to_fixed(a11);
    op.matrix[0][1] = pixman_double_to_fixed(a12);
    op.matrix[0][2] = pixman_double_to_fixed(kx * (cx - dst.x) - a11 * cx - a12 * cy);
    op.matrix[1][0] = pixman_double_to_fixed(a21);
    op.matrix[1][1] = pixman_double_to_fixed(a22);
    op.matrix[1][2] = pixman_double_to_fixed(ky * (cy - dst.y) - a21 * cx - a22 * cy);
    // Where the drawn rectangle lands: its rotated corners' bounds.
    double minX = cx, maxX = cx, minY = cy, maxY = cy;
    for (double px : {-dst.w / 2.0, dst.w / 2.0})
        for (double py : {-dst.h / 2.0, dst.h / 2.0}) {
            const double x = cx + px * c + py * s, y = cy - px * s + py * c;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
            maxY = std::max(maxY, y);
        }
    op.x0 = int(std::floor(minX)), op.y0 = int(std::floor(minY));
    op.x1 = int(std::ceil(maxX)), op.y1 = int(std::ceil(maxY));
    Record(op);
}

void PixmanRenderer::Replay(pixman_image_t* dest, int top, int bottom) const {
    for (const Op& op : ops_) {
        const int y0 = std::max(op.y0, top), y1 = std::min(op.y1, bottom);
        if (y1 <= y0) continue;
        pixman_region32_t reg;
        pixman_region32_init_rect(&reg, op.x0, y0, unsigned(op.x1 - op.x0), unsigned(y1 - y0));
        pixman_image_set_clip_region32(dest, &reg);
        pixman_region32_fini(&reg);
        if (op.fill) {
            pixman_color_t c{op.colour[0], op.colour[1], op.colour[2], op.colour[3]};
            pixman_box32_t box{op.x0, y0, op.x1, y1};
            pixman_image_fill_boxes(op.replace ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, dest, &c, 1, &box);
            continue;
        }
        pixman_image_t* source = op.source ? Alias(op.source) : nullptr;
        if (!source) continue;
        pixman_image_t* mask = nullptr;
        if (op.colour[3] != 0xffff) {
            pixman_color_t a{0, 0, 0, op.colour[3]};
            mask = pixman_image_create_solid_fill(&a);
        }
        if (op.pad) pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
        if (op.transformed) {
            pixman_transform_t tr;
            pixman_transform_init_identity(&tr);
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 3; ++c)
                    tr.matrix[r][c] = op.matrix[r][c];
            pixman_image_set_transform(source, &tr);
            // A stretched piece repeats one row or column of pixels, which filtering cannot smooth.
            pixman_image_set_filter(source, op.pad ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr,
                                    0);
            pixman_image_composite32(PIXMAN_OP_OVER, source, mask, dest, op.x0, y0, 0, 0, op.x0, y0,
                                     op.x1 - op.x0, y1 - y0);
        } else {
            const int ox = op.matrix[0][2], oy = op.matrix[1][2];
            pixman_image_composite32(PIXMAN_OP_OVER, source, mask, dest, op.x0 - ox, y0 - oy, 0, 0, op.x0, y0,
                                     op.x1 - op.x0, y1 - y0);
        }
        if (mask) pixman_image_unref(mask);
        pixman_image_unref(source);
    }
}

void PixmanRenderer::MakeSources(int top, int bottom) {
    for (Op& op : ops_) {
        if (op.fill || op.source || op.y1 <= top || op.y0 >= bottom) continue;
        if (op.tinted) {
            op.source = pixman_image_create_bits(PIXMAN_a8r8g8b8, op.sw, op.sh, nullptr, 0);
            if (!op.source) continue;
            // Each channel times the tint's: a component-alpha mask of the tint colour, alpha kept.
            pixman_color_t mul{op.tint[0], op.tint[1], op.tint[2], 0xffff};
            pixman_image_t* mask = pixman_image_create_solid_fill(&mul);
            pixman_image_set_component_alpha(mask, 1);
            pixman_image_composite32(PIXMAN_OP_SRC, op.texture, mask, op.source, op.sx, op.sy, 0, 0, 0, 0,
                                     op.sw, op.sh);
            pixman_image_unref(mask);
        } else if (op.part) {
            op.source = Alias(op.texture, op.sx, op.sy, op.sw, op.sh);
            if (!op.source) continue;
            pixman_image_ref(op.texture);
            pixman_image_set_destroy_function(
                op.source,
                [](pixman_image_t*, void* parent) {
                    pixman_image_unref(static_cast<pixman_image_t*>(parent));
                },
                op.texture);
        } else {
            op.source = pixman_image_ref(op.texture);
        }
    }
}

void PixmanRenderer::Composite(int top, int bottom) {
    MakeSources(top, bottom);
    pixman_image_t* target = Target();
    // Bands of at least 32 rows; the main thread takes the first. Each band replays whole rows, so
    // a part of the output composites to what the whole does there.
    const int bands = std::clamp((bottom - top) / 32, 1, int(threads_));
    auto band = [&](int i) {
        pixman_image_t* dest = Alias(target);
        if (!dest) return;
        Replay(dest, top + (bottom - top) * i / bands, top + (bottom - top) * (i + 1) / bands);
        pixman_image_unref(dest);
    };
    for (int i = 1; i < bands; ++i)
        pool_.Submit([&band, i] { band(i); });
    band(0);
    pool_.WaitIdle();
}

void PixmanRenderer::Release(Op& op) {
    if (op.source) pixman_image_unref(op.source);
    if (op.texture) pixman_image_unref(op.texture);
    op.source = op.texture = nullptr;
}

void PixmanRenderer::Release(std::vector<Op>& ops) {
    for (Op& op : ops)
        Release(op);
    ops.clear();
}

void PixmanRenderer::Flush() {
    if (ops_.empty()) return;
    Composite(0, pixman_image_get_height(Target()));
    // Drawn outside Present, the output no longer holds just what was shown; a target drawn into
    // is a texture whose pixels changed.
    if (target_)
        ++textureChanges_;
    else
        shownValid_ = false;
    Release(ops_);
}

bool PixmanRenderer::SameDrawing(const Op& a, const Op& b) {
    return a.texture == b.texture && a.fill == b.fill && a.replace == b.replace && a.pad == b.pad &&
           a.transformed == b.transformed && a.part == b.part && a.tinted == b.tinted &&
           std::equal(std::begin(a.colour), std::end(a.colour), std::begin(b.colour)) &&
           std::equal(std::begin(a.tint), std::end(a.tint), std::begin(b.tint)) && a.sx == b.sx &&
           a.sy == b.sy && a.sw == b.sw && a.sh == b.sh &&
           std::equal(&a.matrix[0][0], &a.matrix[0][0] + 6, &b.matrix[0][0]) && a.x0 == b.x0 &&
           a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

std::pair<int, int> PixmanRenderer::ChangedRows() const {
    const int h = pixman_image_get_height(output_);
    if (!shownValid_ || invalidated_ || textureChanges_ != shownChanges_) return {0, h};
    // Nothing drawn: the output is what is shown.
    if (ops_.empty()) return {0, 0};
    // Only a frame that hides what was there before replays the same over part of it.
    if (!ops_.front().covers || ops_.size() != shown_.size()) return {0, h};
    // A pixel outside every drawing that differs gets the same drawings in the same order.
    int top = h, bottom = 0;
    for (size_t i = 0; i < ops_.size(); ++i) {
        if (SameDrawing(ops_[i], shown_[i])) continue;
        top = std::min({top, ops_[i].y0, shown_[i].y0});
        bottom = std::max({bottom, ops_[i].y1, shown_[i].y1});
    }
    return top < bottom ? std::pair{top, bottom} : std::pair{0, 0};
}

Texture* PixmanRenderer::CreateTexture(int w, int h, const uint32_t* argb) {
    std::vector<uint32_t> px(argb, argb + size_t(w) * h);
    for (uint32_t& p : px)
        p = Premultiply(p);
    return AdoptPremultiplied(w, h, std::move(px));
}

Texture* PixmanRenderer::AdoptPremultiplied(int w, int h, std::vector<uint32_t>&& argb) {
    if (w <= 0 || h <= 0 || argb.size() < size_t(w) * h) return nullptr;
    const bool opaque = std::all_of(argb.begin(), argb.end(), [](uint32_t p) { return (p >> 24) == 255; });
    pixman_image_t* img = ImageOver(std::move(argb), w, h, opaque);
    return img ? new Texture{w, h, img, opaque} : nullptr;
}

bool PixmanRenderer::UpdateTexture(Texture& t, const uint32_t* argb) {
    // A drawing still recorded reads these pixels: it must see the old ones.
    Flush();
    ++textureChanges_;
    pixman_image_t* img = Native(t);
    uint32_t* dst = pixman_image_get_data(img);
    const int stride = pixman_image_get_stride(img) / 4;
    if (!dst) return false;
    for (int y = 0; y < t.height; ++y) {
        const uint32_t* row = argb + size_t(y) * t.width;
        uint32_t* out = dst + size_t(y) * stride;
        if (t.opaque)
            std::copy(row, row + t.width, out);
        else
            std::transform(row, row + t.width, out, Premultiply);
    }
    return true;
}

Texture* PixmanRenderer::CreateTarget(int w, int h) {
    pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
    return img ? new Texture{w, h, img} : nullptr;
}

void PixmanRenderer::SetTarget(Texture* target) {
    Flush();
    target_ = target ? Native(*target) : nullptr;
}

void PixmanRenderer::DestroyTexture(Texture* t) {
    if (!t) return;
    if (Native(*t) == target_) {
        Flush();
        target_ = nullptr;
    }
    // A drawing still recorded holds a reference of its own.
    pixman_image_unref(Native(*t));
    delete t;
}

void PixmanRenderer::Finish() {
    if (target_ || !output_) return Flush();
    const auto [top, bottom] = ChangedRows();
    // The frame draws what is shown: nothing to composite.
    if (top == bottom) return Release(ops_);
    if (!ops_.empty()) Composite(top, bottom);
    // What the output now holds, for the next frame to be told apart from.
    Release(shown_);
    shown_.swap(ops_);
    for (Op& op : shown_)
        if (op.source) pixman_image_unref(op.source), op.source = nullptr;
    shownValid_ = true;
    shownChanges_ = textureChanges_;
    invalidated_ = false;
    unshownTop_ = std::min(unshownTop_, top);
    unshownBottom_ = std::max(unshownBottom_, bottom);
}

void PixmanRenderer::Present() {
    Finish();
    if (target_ || !output_ || unshownTop_ >= unshownBottom_) return;
    if (onPresent)
        onPresent(pixman_image_get_data(output_), pixman_image_get_width(output_),
                  pixman_image_get_height(output_), pixman_image_get_stride(output_), unshownTop_,
                  unshownBottom_);
    unshownTop_ = INT_MAX, unshownBottom_ = 0;
}

bool PixmanRenderer::ReadPixels(std::vector<uint32_t>& argb, int& w, int& h) {
    Flush();
    if (!output_) return false;
    w = pixman_image_get_width(output_);
    h = pixman_image_get_height(output_);
    const int stride = pixman_image_get_stride(output_) / 4;
    const uint32_t* bits = pixman_image_get_data(output_);
    argb.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            argb[size_t(y) * w + x] = Unpremultiply(bits[size_t(y) * stride + x]);
    return true;
}
