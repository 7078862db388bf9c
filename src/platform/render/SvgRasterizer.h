#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SvgRaster.h"
#include "platform/services/PluginModule.h"

// The SVG module (libbrimvale-svg.so: librsvg, cairo and 19 libraries they bring), loaded on a thread
// of its own from StartLoading on, so that the loader's work overlaps the boot; the first raster
// waits for it. Without the module every raster is empty, and why is said once (on stderr, even
// with the log off).
class SvgRasterizer {
public:
    static constexpr const char* kFileName = "libbrimvale-svg.so";
    // Looks for the module in `folders` (PluginModule::DefaultFolders when none are given).
    explicit SvgRasterizer(std::vector<std::string> folders = PluginModule::DefaultFolders());
    // Waits for a load still under way.
    ~SvgRasterizer();
    SvgRasterizer(const SvgRasterizer&) = delete;
    SvgRasterizer& operator=(const SvgRasterizer&) = delete;

    // Starts loading the module in the background; later calls do nothing.
    void StartLoading();
    // `svg` rasterised at w × h, premultiplied, with `bakeRgb` (0xRRGGBB) multiplied in; empty when
    // it cannot be read or the module is missing. Safe on any thread.
    std::vector<uint32_t> Rasterize(const std::string& svg, int w, int h, uint32_t bakeRgb);
    // The drawing's own size in pixels; nothing when it cannot be read, has none or the module is
    // missing. Safe on any thread.
    std::optional<Vec2> NaturalSize(const std::string& svg);
    // True once the module is loaded and usable (waiting for it).
    bool Usable();

private:
    PluginModule module_;
    std::once_flag loaded_;
    SvgRasterizeFn rasterize_ = nullptr;
    SvgNaturalSizeFn naturalSize_ = nullptr;
    std::once_flag started_;
    std::thread loader_;
};
