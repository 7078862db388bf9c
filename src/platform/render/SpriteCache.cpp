#include "platform/render/SpriteCache.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

SpriteCache::SpriteCache(Renderer& renderer, std::string contentDir)
    : renderer_(renderer), contentDir_(std::move(contentDir)) {}

SpriteCache::~SpriteCache() { Clear(); }

void SpriteCache::Clear() {
    for (auto& [k, e] : cache_)
        renderer_.DestroyTexture(e.tex);
    cache_.clear();
    sizes_.clear();
    asks_.clear();
    pixels_ = 0;
}

static std::string ShapeSvg(const std::string& id, int w, int h) {
    std::ostringstream s;
    s << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h << "'>";
    if (id.rfind("shape:shadow:", 0) == 0) {
        double ratio = 0, blur = 0;
        std::sscanf(id.c_str() + std::string("shape:shadow:").size(), "%lf:%lf", &ratio, &blur);
        double iw = std::max(1.0, w - 4 * blur), ih = std::max(1.0, h - 4 * blur);
        double r = ratio * std::min(iw, ih);
        s << "<filter id='b' x='-50%' y='-50%' width='200%' height='200%'><feGaussianBlur stdDeviation='"
          << blur << "'/></filter><rect x='" << 2 * blur << "' y='" << 2 * blur << "' width='" << iw
          << "' height='" << ih << "' rx='" << r << "' ry='" << r << "' fill='#fff' filter='url(#b)'/>";
    } else if (id == "shape:circle") {
        s << "<ellipse cx='" << w / 2.0 << "' cy='" << h / 2.0 << "' rx='" << w / 2.0 << "' ry='" << h / 2.0
          << "' fill='#fff'/>";
    } else {
        double ratio = std::atof(id.c_str() + std::string("shape:rrect:").size());
        double r = ratio * std::min(w, h);
        s << "<rect width='" << w << "' height='" << h << "' rx='" << r << "' ry='" << r << "' fill='#fff'/>";
    }
    s << "</svg>";
    return s.str();
}

std::string SpriteCache::Svg(const std::string& id, int w, int h, bool& ok) {
    ok = true;
    if (id.rfind("shape:", 0) == 0) return ShapeSvg(id, w, h);
    auto it = files_.find(id);
    if (it != files_.end()) return it->second;
    std::ifstream in(contentDir_ + "/" + id, std::ios::binary);
    if (!in) {
        ok = false;
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return files_[id] = ss.str();
}

static RsvgHandle* OpenSvg(const std::string& data) {
    GError* err = nullptr;
    RsvgHandle* h =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(data.data()), data.size(), &err);
    if (err) g_error_free(err);
    return h;
}

Vec2 SpriteCache::NaturalSize(const std::string& id) {
    if (id.rfind("shape:", 0) == 0) return {100, 100};
    if (auto it = natural_.find(id); it != natural_.end()) return it->second;
    bool ok;
    std::string data = Svg(id, 0, 0, ok);
    Vec2 size{100, 100};
    if (RsvgHandle* h = ok ? OpenSvg(data) : nullptr) {
        gdouble w = 0, hh = 0;
        if (rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hh))
            size = {float(w), float(hh)};
        else {
            RsvgRectangle ink, logical;
            if (rsvg_handle_get_geometry_for_element(h, nullptr, &ink, &logical, nullptr))
                size = {float(logical.width), float(logical.height)};
        }
        g_object_unref(h);
    }
    return natural_[id] = size;
}

std::string SpriteCache::Family(const std::string& id, Color bake) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "|%02x%02x%02x", bake.R8(), bake.G8(), bake.B8());
    return id + tag;
}

std::string SpriteCache::Key(const std::string& id, int w, int h, Color bake) {
    char tag[24];
    std::snprintf(tag, sizeof tag, "|%dx%d", w, h);
    return Family(id, bake) + tag;
}

Texture* SpriteCache::Cached(const std::string& key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    it->second.lastUse = ++clock_;
    return it->second.tex;
}

Texture* SpriteCache::Nearby(const std::string& id, Color bake, int w, int h) {
    auto it = sizes_.find(Family(id, bake));
    if (it == sizes_.end()) return nullptr;
    const float aspect = float(w) / float(h);
    // The smallest raster at least as large; else the largest smaller one down to half the size.
    std::pair<int, int> best{0, 0};
    bool bestLarger = false;
    for (auto [mw, mh] : it->second.made) {
        if (mw > 2 * w + 2 || mh > 2 * h + 2 || 2 * mw + 2 < w || 2 * mh + 2 < h) continue;
        if (std::abs(float(mw) / float(mh) - aspect) > 0.05f * aspect) continue;
        const bool larger = mw >= w && mh >= h;
        const bool better = best.first == 0 || (larger && (!bestLarger || mw < best.first)) ||
                            (!larger && !bestLarger && mw > best.first);
        if (better) best = {mw, mh}, bestLarger = larger;
    }
    return best.first ? Cached(Key(id, best.first, best.second, bake)) : nullptr;
}

bool SpriteCache::Wanted(const std::string& key) {
    // Only a size asked for frame after frame is made: the passing sizes of an animation are not,
    // however often the animation plays.
    if (asks_.size() > 4096) asks_.clear();
    Ask& a = asks_[key];
    a.streak = a.frame + 1 == frame_ ? a.streak + 1 : (a.frame == frame_ ? a.streak : 1);
    a.frame = frame_;
    return a.streak >= kAsksBeforeMaking;
}

Texture* SpriteCache::Get(const std::string& id, int w, int h, Color bake) {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
    const std::string key = Key(id, w, h, bake);
    if (Texture* t = Cached(key)) return t;
    if (failed_.count(id)) return nullptr;
    Texture* tex = Rasterize(id, w, h, bake);
    if (!tex) return nullptr;
    cache_[key] = {tex, ++clock_};
    sizes_[Family(id, bake)].made.push_back({w, h});
    pixels_ += size_t(w) * h;
    if (pixels_ > budgetPixels) Evict();
    return tex;
}

SpriteDraw SpriteCache::Draw(const std::string& id, int w, int h, Color colour) {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return {};
    const Color white = Color::White();
    colour.a = 1;
    const std::string key = Key(id, w, h, colour);
    if (Texture* t = Cached(key)) return {t, white};
    if (failed_.count(id)) return {};
    const bool plain = colour.R8() == 255 && colour.G8() == 255 && colour.B8() == 255;
    // Asked for often enough: make it exactly (from the white raster of that size when there is one).
    if (Wanted(key)) return {Get(id, w, h, colour), white};
    // Meanwhile a raster already made stands in: this colour at a size near enough, or white tinted.
    if (Texture* t = Nearby(id, colour, w, h)) return {t, white};
    if (!plain) {
        if (Texture* t = Cached(Key(id, w, h, white))) return {t, colour};
        if (Texture* t = Nearby(id, white, w, h)) return {t, colour};
    }
    // Nothing close yet: a first raster, white, which the later frames of an animation can share.
    return {Get(id, w, h, white), colour};
}

Texture* SpriteCache::Rasterize(const std::string& id, int w, int h, Color bake) {
    bool ok;
    std::string data = Svg(id, w, h, ok);
    RsvgHandle* handle = ok ? OpenSvg(data) : nullptr;
    if (!handle) {
        failed_[id] = true;
        Log::Error("sprite could not be read: " + id);
        return nullptr;
    }
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surf);
    RsvgRectangle viewport{0, 0, double(w), double(h)};
    GError* err = nullptr;
    rsvg_handle_render_document(handle, cr, &viewport, &err);
    if (err) g_error_free(err);
    cairo_destroy(cr);
    g_object_unref(handle);
    cairo_surface_flush(surf);
    // Cairo keeps premultiplied alpha; textures take straight alpha, with the baked colour multiplied in.
    const uint32_t mr = bake.R8(), mg = bake.G8(), mb = bake.B8();
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    unsigned char* data8 = cairo_image_surface_get_data(surf);
    int stride = cairo_image_surface_get_stride(surf);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data8 + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x], a = p >> 24;
            if (a == 0) {
                px[size_t(y) * w + x] = 0;
                continue;
            }
            auto un = [a](uint32_t c, uint32_t m) {
                return (std::min<uint32_t>(255, (c * 255 + a / 2) / a) * m + 127) / 255;
            };
            px[size_t(y) * w + x] =
                (a << 24) | (un((p >> 16) & 255, mr) << 16) | (un((p >> 8) & 255, mg) << 8) | un(p & 255, mb);
        }
    }
    cairo_surface_destroy(surf);
    return renderer_.CreateTexture(w, h, px.data());
}

void SpriteCache::Evict() {
    // Drop the least recently used half when over budget.
    std::vector<std::pair<uint64_t, std::string>> order;
    for (auto& [k, e] : cache_)
        order.push_back({e.lastUse, k});
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size() / 2; ++i) {
        auto it = cache_.find(order[i].second);
        // The family's size list forgets the raster as well.
        const std::string& key = it->first;
        const size_t bar = key.rfind('|');
        if (auto f = sizes_.find(key.substr(0, bar)); f != sizes_.end())
            std::erase(f->second.made, std::make_pair(it->second.tex->width, it->second.tex->height));
        pixels_ -= size_t(it->second.tex->width) * it->second.tex->height;
        renderer_.DestroyTexture(it->second.tex);
        cache_.erase(it);
    }
}
