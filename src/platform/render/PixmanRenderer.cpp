#include "platform/render/PixmanRenderer.h"

#include <pixman.h>

#include <algorithm>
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
    ops_.clear(); // unrecorded: nothing is drawn after the end
    pool_.Shutdown();
    DropTinted(nullptr);
    if (output_) pixman_image_unref(output_);
}

void PixmanRenderer::Resize(int w, int h) {
    Flush();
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
    if (!dest) {
        if (op.source) pixman_image_unref(op.source);
        return;
    }
    op.x0 = std::max(op.x0, 0), op.y0 = std::max(op.y0, 0);
    op.x1 = std::min(op.x1, pixman_image_get_width(dest)),
    op.y1 = std::min(op.y1, pixman_image_get_height(dest));
    if (op.clip) {
        op.x0 = std::max(op.x0, int(op.clip->x)), op.y0 = std::max(op.y0, int(op.clip->y));
        op.x1 = std::min(op.x1, int(op.clip->x + op.clip->w + 0.5f));
        op.y1 = std::min(op.y1, int(op.clip->y + op.clip->h + 0.5f));
    }
    if (op.x1 <= op.x0 || op.y1 <= op.y0) {
        if (op.source) pixman_image_unref(op.source);
        return;
    }
    // An opaque drawing over the whole target hides everything before it (the clear under a
    // full-screen background).
    const bool whole = op.x0 == 0 && op.y0 == 0 && op.x1 == pixman_image_get_width(dest) &&
                       op.y1 == pixman_image_get_height(dest);
    const bool opaque = op.fill ? op.replace
                                : !op.transformed && op.colour[3] == 0xffff &&
                                      pixman_image_get_format(op.source) == PIXMAN_x8r8g8b8;
    if (whole && opaque) {
        for (Op& hidden : ops_)
            if (hidden.source) pixman_image_unref(hidden.source);
        ops_.clear();
    }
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
    // The source as an image of its own: the part drawn (so that samples past its edge are not its
    // neighbours' pixels), keeping the texture alive; or a tinted copy of that part.
    const bool tinted = tint.R8() != 255 || tint.G8() != 255 || tint.B8() != 255;
    if (tinted) {
        pixman_image_t* copy =
            Tinted({whole, sx, sy, sw, sh, Channel(tint.r), Channel(tint.g), Channel(tint.b)});
        if (!copy) return;
        op.source = pixman_image_ref(copy);
    } else if (src) {
        op.source = Alias(whole, sx, sy, sw, sh);
        if (!op.source) return;
        pixman_image_ref(whole);
        pixman_image_set_destroy_function(
            op.source,
            [](pixman_image_t*, void* parent) { pixman_image_unref(static_cast<pixman_image_t*>(parent)); },
            whole);
    } else {
        op.source = pixman_image_ref(whole);
    }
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

pixman_image_t* PixmanRenderer::Tinted(const TintKey& key) {
    if (auto it = tinted_.find(key); it != tinted_.end()) {
        it->second.frame = frame_;
        return it->second.copy;
    }
    // Drawn without being presented (pictures on request): the copies are kept only so many.
    if (tinted_.size() >= 256) DropTinted(nullptr);
    pixman_image_t* copy = pixman_image_create_bits(PIXMAN_a8r8g8b8, key.sw, key.sh, nullptr, 0);
    if (!copy) return nullptr;
    // Each channel times the tint's: a component-alpha mask of the tint colour, alpha kept. Rows
    // are independent, so a large copy is made in bands side by side, each on images of its own.
    auto rows = [&](int top, int bottom) {
        pixman_color_t mul{key.r, key.g, key.b, 0xffff};
        pixman_image_t* mask = pixman_image_create_solid_fill(&mul);
        pixman_image_t* from = Alias(key.whole);
        pixman_image_t* to = Alias(copy);
        if (mask && from && to) {
            pixman_image_set_component_alpha(mask, 1);
            pixman_image_composite32(PIXMAN_OP_SRC, from, mask, to, key.sx, key.sy + top, 0, 0, 0, top,
                                     key.sw, bottom - top);
        }
        for (pixman_image_t* img : {mask, from, to})
            if (img) pixman_image_unref(img);
    };
    const int bands = int(std::min<size_t>(threads_, size_t(key.sw) * key.sh / (64 * 1024) + 1));
    for (int i = 1; i < bands; ++i)
        pool_.Submit([&rows, &key, i, bands] { rows(key.sh * i / bands, key.sh * (i + 1) / bands); });
    rows(0, key.sh / bands);
    pool_.WaitIdle();
    pixman_image_ref(key.whole);
    tinted_.emplace(key, TintCopy{copy, frame_});
    return copy;
}

void PixmanRenderer::DropTinted(pixman_image_t* whole) {
    for (auto it = tinted_.begin(); it != tinted_.end();) {
        if (whole && it->first.whole != whole) {
            ++it;
            continue;
        }
        pixman_image_unref(it->second.copy);
        pixman_image_unref(it->first.whole);
        it = tinted_.erase(it);
    }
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
        pixman_image_t* source = Alias(op.source);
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

void PixmanRenderer::Flush() {
    if (ops_.empty()) return;
    pixman_image_t* target = Target();
    const int h = pixman_image_get_height(target);
    // Bands of at least 32 rows; the main thread takes the first.
    const int bands = std::clamp(h / 32, 1, int(threads_));
    auto band = [&](int i) {
        pixman_image_t* dest = Alias(target);
        if (!dest) return;
        Replay(dest, h * i / bands, h * (i + 1) / bands);
        pixman_image_unref(dest);
    };
    for (int i = 1; i < bands; ++i)
        pool_.Submit([&band, i] { band(i); });
    band(0);
    pool_.WaitIdle();
    for (Op& op : ops_)
        if (op.source) pixman_image_unref(op.source);
    ops_.clear();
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
    pixman_image_t* img = Native(t);
    DropTinted(img);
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

void PixmanRenderer::Present() {
    Flush();
    // Copies the frame just shown did not draw are let go.
    for (auto it = tinted_.begin(); it != tinted_.end();) {
        if (it->second.frame == frame_) {
            ++it;
            continue;
        }
        pixman_image_unref(it->second.copy);
        pixman_image_unref(it->first.whole);
        it = tinted_.erase(it);
    }
    ++frame_;
    if (onPresent && output_)
        onPresent(pixman_image_get_data(output_), pixman_image_get_width(output_),
                  pixman_image_get_height(output_), pixman_image_get_stride(output_));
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
