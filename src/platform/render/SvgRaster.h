#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The SVG module's entry points (extern "C", so they are found by name): librsvg and cairo behind
// them, built as a shared object of their own so that a start's loader work for them (19 libraries)
// can run beside the boot instead of before it.

// Rasterises `svg` at w × h into `out`, premultiplied 0xAARRGGBB with the colour `bakeRgb` (0xRRGGBB)
// multiplied in; false when the SVG cannot be read or the pixels cannot be had.
extern "C" bool BvSvgRasterize(const std::string& svg, int w, int h, uint32_t bakeRgb,
                               std::vector<uint32_t>& out);
using SvgRasterizeFn = bool (*)(const std::string&, int, int, uint32_t, std::vector<uint32_t>&);

// The drawing's own size in pixels (its intrinsic size, else its root's extent); false when it
// cannot be read or has neither.
extern "C" bool BvSvgNaturalSize(const std::string& svg, double& w, double& h);
using SvgNaturalSizeFn = bool (*)(const std::string&, double&, double&);
