#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextImage.h"
#include "platform/render/TextStandIns.h"
#include "platform/render/TextStyle.h"
// Callers that take texts apart by character reach the UTF-8 helpers through this header.
#include "platform/render/Utf8.h"

class Renderer;
class FontLibrary;
class TextRenderWorkers;

// How to draw a text: a rendering, stretched by `stretch` (1 when it was made at the asked size).
struct TextDraw {
    TextImage image;
    float stretch = 1;
};

// Lays text out (rich-text <color=#RRGGBBAA> or <color=white> and <size=N> tags, word wrap with line breaks
// anywhere between CJK characters, per-character font fallback) and renders it to a cached texture.
// Texts a frame asks for first (Prefetch) are rendered side by side on a few threads, each with
// fonts of its own; the rest on the calling thread.
class TextRenderer {
public:
    // `threads`: text rendered ahead on that many threads (0: all on the caller's).
    TextRenderer(Renderer& renderer, FontLibrary& fonts, unsigned threads = DefaultThreads());
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    // The text rendered with that style (cached by text and style). Empty text gives no texture.
    TextImage Render(const std::string& utf8, const TextStyle& style);
    // How to draw the text at that style. While its pixel size keeps changing (a text under a
    // scale tween) a rendering already made at a near size stands in, stretched; a size asked for
    // a few frames in a row is rendered exactly.
    TextDraw Draw(const std::string& utf8, const TextStyle& style);
    // Starts rendering what drawing the text so would need, on another thread, without waiting.
    void Prefetch(const std::string& utf8, const TextStyle& style);
    // Size the text needs without rendering it.
    Vec2 Measure(const std::string& utf8, const TextStyle& style);
    void Clear();
    // A new frame is being drawn (what "a few frames in a row" counts in); takes in the texts
    // rendered ahead meanwhile.
    void NextFrame();
    // Takes in the texts rendered ahead meanwhile, within the frame; true when none is under way
    // and texts can be rendered ahead (the threads' fonts are open).
    bool TakeRendered();
    // Renderings kept beyond what the last frames drew (those are always kept): how many, and
    // their texture bytes.
    size_t maxEntries = 600;
    size_t budgetBytes = TextCache::kDefaultBudgetBytes;
    // Texts rendered ahead on another thread so far.
    size_t renderedAhead() const { return renderedAhead_; }
    // Texts rendered so far, here or ahead.
    size_t rendered() const { return renderedHere_ + renderedAhead_; }
    // The renderings kept now.
    const TextCache& cache() const { return cache_; }

    static unsigned DefaultThreads();

private:
    // Keeps a rendering (premultiplied pixels) as the texture for `key`.
    TextImage Store(const std::string& key, const std::string& utf8, const TextStyle& st,
                    TextPixels&& pixels);
    // Takes in the renderings finished ahead; with `waitFor`, first waits until that one is in.
    void Collect(const std::string* waitFor = nullptr);
    TextCache::Limits Limits() const { return {maxEntries, budgetBytes}; }
    FontLibrary& fonts_;
    TextCache cache_;
    TextStandIns standIns_;
    std::unordered_map<std::string, Vec2> measured_;
    std::unordered_set<std::string> pending_; // being rendered ahead
    size_t renderedAhead_ = 0, renderedHere_ = 0;
    std::unique_ptr<TextRenderWorkers> workers_; // last: stopped first
};
