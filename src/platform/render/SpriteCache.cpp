#include "platform/render/SpriteCache.h"

#include <librsvg/rsvg.h>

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

Texture* SpriteCache::Get(const std::string& id, int w, int h, Color bake) {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
    char tag[40];
    std::snprintf(tag, sizeof tag, "|%dx%d|%02x%02x%02x", w, h, bake.R8(), bake.G8(), bake.B8());
    std::string key = id + tag;
    ++clock_;
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUse = clock_;
        return it->second.tex;
    }
    if (failed_.count(id)) return nullptr;
    Texture* tex = Rasterize(id, w, h, bake);
    if (!tex) return nullptr;
    cache_[key] = {tex, clock_};
    pixels_ += size_t(w) * h;
    if (pixels_ > budgetPixels) Evict();
    return tex;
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
        pixels_ -= size_t(it->second.tex->width) * it->second.tex->height;
        renderer_.DestroyTexture(it->second.tex);
        cache_.erase(it);
    }
}
