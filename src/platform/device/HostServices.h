#pragma once
#include <memory>
#include <thread>

#include "platform/device/HostOptions.h"

class Runtime;
class Renderer;
class FontLibrary;
class FontResolver;
class SpriteCache;
class SvgRasterizer;
class TextRenderer;

// What both hosts set up the same way: device facts from the options, and the font, sprite and
// text caches over the host's renderer.
class HostServices {
public:
    // `realTime`: frames are shown as they are drawn (a window) or timed, so none may stall for long.
    HostServices(Runtime& rt, Renderer& renderer, const HostOptions& options, const std::string& dataDir,
                 bool realTime);
    ~HostServices();
    // The file of the data folder that keeps the font faces found (a cache: any content may go).
    static constexpr const char* kFontCacheName = "fontfaces.cache";
    // Rebuilds the caches after the renderer changed (headless resize).
    void ResetCaches();
    // The game's boot went through. Until then the run writes nothing in the data folder, so a start
    // that stops (content that can't be played) leaves it as it was.
    void Booted() { booted_ = true; }

private:
    Runtime& runtime_;
    Renderer& renderer_;
    std::unique_ptr<FontResolver> faces_; // before the libraries over it
    std::unique_ptr<FontLibrary> fonts_;
    // Real time: looks every face up ahead, off the frames (joined before the resolver goes).
    std::jthread facesAhead_;
    std::shared_ptr<SvgRasterizer> svg_; // kept across the sprite caches the host makes
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextRenderer> text_;
    // Real time (a window, or frames being timed): a frame waits for new rasters only so long, and
    // texts are rendered ahead. Otherwise every frame is drawn whole, however long it takes.
    double rasterWaitMs_ = -1;
    bool booted_ = false;
};

// The content folder: BRIMVALE_CONTENT, else the one the game was installed or built with.
std::string DefaultContentDir();
