#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <zlib.h>

#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

namespace {

// Writes the rows with libpng; false when libpng gave up (it has said why on stderr). Only plain
// values live in this frame, as libpng leaves it with longjmp on an error.
bool WriteRows(FILE* file, const uint32_t* argb, int w, int h, bool opaque, png_byte* row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Screenshots are written often (every walkthrough step, every first-start check): zlib's fastest
    // level on unfiltered rows costs a few milliseconds where cairo's writer cost tens (on the game's
    // flat colours no filter also comes out smallest of the fast choices).
    png_set_compression_level(png, Z_BEST_SPEED);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    const int channels = opaque ? 3 : 4;
    for (int y = 0; y < h; ++y) {
        const uint32_t* in = argb + static_cast<size_t>(y) * w;
        png_byte* out = row;
        for (int x = 0; x < w; ++x, out += channels) {
            // Through premultiplied alpha and back, as the pictures always went (a translucent
            // pixel keeps the colour it had in every earlier picture).
            const uint32_t p = opaque ? in[x] : Unpremultiply(Premultiply(in[x]));
            out[0] = png_byte(p >> 16);
            out[1] = png_byte(p >> 8);
            out[2] = png_byte(p);
            if (!opaque) out[3] = png_byte(p >> 24);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WritePng(const std::string& path, const std::vector<uint32_t>& argb, int w, int h) {
    if (w <= 0 || h <= 0 || argb.size() < static_cast<size_t>(w) * h) {
        Log::Error("could not write " + path + ": no picture");
        return false;
    }
    bool opaque = true;
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n && opaque; ++i)
        opaque = (argb[i] >> 24) == 255;
    std::vector<png_byte> row(static_cast<size_t>(w) * 4);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Log::Error("could not write " + path + ": " + std::strerror(errno));
        return false;
    }
    const bool written = WriteRows(file, argb.data(), w, h, opaque, row.data());
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        Log::Error("could not write " + path + (written ? ": " + std::string(std::strerror(errno)) : ""));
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
