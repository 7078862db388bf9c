#pragma once
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

// A picture the game wrote, read back from its PNG file for checks on what a player would see.
class ScreenPicture {
public:
    // One pixel, premultiplied 0xAARRGGBB; tests print it in hex.
    struct Pixel {
        uint32_t argb = 0;
        bool operator==(const Pixel&) const = default;
        friend void PrintTo(const Pixel& p, std::ostream* os) {
            char hex[12];
            std::snprintf(hex, sizeof hex, "#%08x", p.argb);
            *os << hex;
        }
    };

    // Reads the PNG at `path`; ok() is false when it cannot be read.
    explicit ScreenPicture(const std::string& path) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
            cairo_image_surface_get_format(s) != CAIRO_FORMAT_INVALID) {
            cairo_surface_flush(s);
            w_ = cairo_image_surface_get_width(s);
            h_ = cairo_image_surface_get_height(s);
            const int stride = cairo_image_surface_get_stride(s);
            const bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
            const unsigned char* data = cairo_image_surface_get_data(s);
            px_.resize(static_cast<size_t>(w_) * h_);
            for (int y = 0; y < h_; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
                for (int x = 0; x < w_; ++x)
                    px_[static_cast<size_t>(y) * w_ + x] = alpha ? row[x] : (row[x] | 0xFF000000u);
            }
        }
        cairo_surface_destroy(s);
    }

    bool ok() const { return !px_.empty(); }
    int width() const { return w_; }
    int height() const { return h_; }

    // Whether this is a whole w × h screen with something drawn on it: read, of that size, and no colour
    // covering nine tenths of it.
    testing::AssertionResult ShowsAScreenOf(int w, int h) const {
        if (!ok()) return testing::AssertionFailure() << "no readable picture";
        if (w_ != w || h_ != h)
            return testing::AssertionFailure() << w_ << " x " << h_ << " instead of " << w << " x " << h;
        if (const double share = LargestColourShare(); share > 0.9)
            return testing::AssertionFailure() << "one colour covers " << share * 100 << "% of it";
        return testing::AssertionSuccess();
    }

    // The colour at a screen pixel (y up, as the game places things), premultiplied 0xAARRGGBB.
    Pixel At(int x, int y) const { return {px_[static_cast<size_t>(h_ - 1 - y) * w_ + x]}; }

    // The share of the picture its most common colour covers: 1 for a blank picture.
    double LargestColourShare() const { return Largest({0, 0, float(w_), float(h_)}).second; }

    // The most common colour within `pixels` (a screen pixel rectangle, y up, kept inside the picture).
    Pixel CommonColour(const Rect& pixels) const { return Largest(pixels).first; }

    // A colour as the picture holds it when drawn opaque.
    static Pixel Opaque(Color c) {
        return {0xFF000000u | uint32_t(c.R8()) << 16 | uint32_t(c.G8()) << 8 | uint32_t(c.B8())};
    }

private:
    std::pair<Pixel, double> Largest(const Rect& pixels) const {
        const int x0 = std::max(0, int(std::ceil(pixels.x))), x1 = std::min(w_, int(pixels.x + pixels.w));
        const int y0 = std::max(0, int(std::ceil(pixels.y))), y1 = std::min(h_, int(pixels.y + pixels.h));
        std::unordered_map<uint32_t, int> counts;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                ++counts[At(x, y).argb];
        std::pair<uint32_t, int> best{0, 0};
        for (const auto& [c, n] : counts)
            if (n > best.second) best = {c, n};
        const int all = std::max(1, (x1 - x0) * (y1 - y0));
        return {Pixel{best.first}, double(best.second) / all};
    }

    int w_ = 0, h_ = 0;
    std::vector<uint32_t> px_;
};
