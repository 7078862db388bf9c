#include "platform/render/SvgRasterizer.h"

#include <cstdio>
#include <stdexcept>

#include "platform/log/Log.h"

SvgRasterizer::SvgRasterizer(std::vector<std::string> folders) : module_(kFileName, std::move(folders)) {}

SvgRasterizer::~SvgRasterizer() {
    if (loader_.joinable()) loader_.join();
}

void SvgRasterizer::StartLoading() {
    std::call_once(started_, [this] { loader_ = std::thread([this] { Usable(); }); });
}

bool SvgRasterizer::Usable() {
    // Whoever comes first loads; the others (a raster worker, the loader thread) wait for it.
    std::call_once(loaded_, [this] {
        try {
            rasterize_ = reinterpret_cast<SvgRasterizeFn>(module_.Entry("BvSvgRasterize"));
            naturalSize_ = reinterpret_cast<SvgNaturalSizeFn>(module_.Entry("BvSvgNaturalSize"));
        } catch (const std::runtime_error& e) {
            rasterize_ = nullptr;
            naturalSize_ = nullptr;
            const std::string why = std::string("no sprite can be drawn: ") + e.what();
            Log::Error("[sprites] " + why);
            // A broken installation, not a diagnostic: said even when the log is off, as a start
            // that stops on broken content is.
            if (!Log::IsEnabled()) std::fprintf(stderr, "brimvale: %s\n", why.c_str());
        }
    });
    return rasterize_ && naturalSize_;
}

std::vector<uint32_t> SvgRasterizer::Rasterize(const std::string& svg, int w, int h, uint32_t bakeRgb) {
    std::vector<uint32_t> out;
    if (!Usable() || !rasterize_(svg, w, h, bakeRgb, out)) return {};
    return out;
}

std::optional<Vec2> SvgRasterizer::NaturalSize(const std::string& svg) {
    double w = 0, h = 0;
    if (!Usable() || !naturalSize_(svg, w, h)) return std::nullopt;
    return Vec2{float(w), float(h)};
}
