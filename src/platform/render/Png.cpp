#include <cairo.h>

#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

bool WritePng(const std::string& path, const std::vector<uint32_t>& argb, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) // cairo wants premultiplied
            row[x] = Premultiply(argb[static_cast<size_t>(y) * w + x]);
    }
    cairo_surface_mark_dirty(s);
    cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        Log::Error("could not write " + path + ": " + cairo_status_to_string(st));
        return false;
    }
    return true;
}

bool Renderer::SavePng(const std::string& path) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) return false;
    return WritePng(path, px, w, h);
}
