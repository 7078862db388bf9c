// The SVG module: librsvg's rasteriser behind BvSvgRasterize and BvSvgNaturalSize, built as a shared
// object of its own so that the game can load librsvg, cairo and what they bring on a thread of its
// own while the boot parses content.
#include <librsvg/rsvg.h>

#include <algorithm>

#include "platform/render/SvgRaster.h"

namespace {
RsvgHandle* OpenSvg(const std::string& data) {
    GError* err = nullptr;
    RsvgHandle* h =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(data.data()), data.size(), &err);
    if (err) g_error_free(err);
    return h;
}
} // namespace

extern "C" __attribute__((visibility("default"))) bool BvSvgNaturalSize(const std::string& svg, double& w,
                                                                        double& h) {
    RsvgHandle* handle = OpenSvg(svg);
    if (!handle) return false;
    gdouble iw = 0, ih = 0;
    bool found = rsvg_handle_get_intrinsic_size_in_pixels(handle, &iw, &ih);
    if (found) {
        w = iw, h = ih;
    } else {
        RsvgRectangle ink, logical;
        found = rsvg_handle_get_geometry_for_element(handle, nullptr, &ink, &logical, nullptr);
        if (found) w = logical.width, h = logical.height;
    }
    g_object_unref(handle);
    return found;
}

extern "C" __attribute__((visibility("default"))) bool
BvSvgRasterize(const std::string& svg, int w, int h, uint32_t bakeRgb, std::vector<uint32_t>& out) {
    RsvgHandle* handle = OpenSvg(svg);
    if (!handle) return false;
    GError* err = nullptr;
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surf) != CAIRO_STATUS_SUCCESS) { // out of memory
        cairo_surface_destroy(surf);
        g_object_unref(handle);
        return false;
    }
    cairo_t* cr = cairo_create(surf);
    RsvgRectangle viewport{0, 0, double(w), double(h)};
    rsvg_handle_render_document(handle, cr, &viewport, &err);
    if (err) g_error_free(err);
    cairo_destroy(cr);
    g_object_unref(handle);
    cairo_surface_flush(surf);
    // Cairo's pixels are premultiplied already; the baked colour multiplies each channel.
    const uint32_t mr = (bakeRgb >> 16) & 255, mg = (bakeRgb >> 8) & 255, mb = bakeRgb & 255;
    const bool plain = mr == 255 && mg == 255 && mb == 255;
    out.assign(static_cast<size_t>(w) * h, 0);
    const unsigned char* data8 = cairo_image_surface_get_data(surf);
    const int stride = cairo_image_surface_get_stride(surf);
    auto mul = [](uint32_t c, uint32_t m) { return (c * m + 127) / 255; };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data8 + size_t(y) * stride);
        uint32_t* px = out.data() + size_t(y) * w;
        if (plain) {
            std::copy(row, row + w, px);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            px[x] = (p & 0xff000000u) | (mul((p >> 16) & 255, mr) << 16) | (mul((p >> 8) & 255, mg) << 8) |
                    mul(p & 255, mb);
        }
    }
    cairo_surface_destroy(surf);
    return true;
}
