#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"

class Renderer;
class FontLibrary;
struct Texture;

// Where text sits in its box: rows upper, middle, lower; columns left, centre, right.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// What a text is drawn with.
struct TextStyle {
    std::string font = "englishFont";
    int pixelSize = 30;
    Color color = Color::Black();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    int boxWidth = 0; // pixels; 0 = no limit
    // Output pixels per unit of the text's own size: a <size=N> run is N of those units, so it
    // keeps its proportion to the rest of the text at every screen size and best-fit shrink.
    float pixelsPerUnit = 1;
};

// A rendered block of text: its texture and the size it needs.
struct TextImage {
    Texture* texture = nullptr;
    int width = 0, height = 0;
};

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
    size_t maxEntries = 600;
    // Texts rendered ahead on another thread so far.
    size_t renderedAhead() const { return renderedAhead_; }

    static unsigned DefaultThreads();

private:
    // A size the text was rendered at, with what scales along with it.
    struct Made {
        int pixelSize = 0, boxWidth = 0;
        float pixelsPerUnit = 1;
    };
    struct Entry {
        TextImage image;
        uint64_t lastUse = 0;
        std::string family;
        Made made;
    };
    struct Ask {
        uint64_t frame = 0;
        int streak = 0;
    };
    struct Workers;
    // A rendering that can stand in for another size, and its stretch.
    struct StandIn {
        std::string key;
        float stretch = 1;
    };
    // What drawing a text needs: whether its exact rendering is wanted now (asked for a few frames
    // in a row), and what could stand in meanwhile: a rendering within half to twice the size, or
    // any size at all.
    struct Plan {
        bool wanted = false;
        std::optional<StandIn> close, far;
    };
    Plan PlanFor(const std::string& utf8, const TextStyle& st, const std::string& key);
    // Keeps a rendering (premultiplied pixels) as the texture for `key`.
    TextImage Store(const std::string& key, const std::string& utf8, const TextStyle& st,
                    std::vector<uint32_t>&& pixels, int w, int h);
    // Takes in the renderings finished ahead; with `waitFor`, first waits until that one is in.
    void Collect(const std::string* waitFor = nullptr);
    static std::string Key(const std::string& utf8, const TextStyle& style);
    // The key without what scales with the pixel size: renderings in one family differ only in size.
    static std::string Family(const std::string& utf8, const TextStyle& style);
    std::unordered_map<std::string, std::vector<Made>> families_;
    std::unordered_map<std::string, Ask> asks_;
    uint64_t frame_ = 1;
    std::unordered_map<std::string, Vec2> measured_;
    Renderer& renderer_;
    FontLibrary& fonts_;
    std::unordered_map<std::string, Entry> cache_;
    uint64_t clock_ = 0;
    std::unordered_set<std::string> pending_; // being rendered ahead
    size_t renderedAhead_ = 0;
    std::unique_ptr<Workers> workers_; // last: stopped first
};

// Decodes UTF-8 to code points (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(const std::string& s);
// Encodes code points as UTF-8.
std::string EncodeUtf8(const std::u32string& s);
