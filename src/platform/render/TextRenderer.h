#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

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

// Lays text out (rich-text <color=#RRGGBBAA> and <size=N> tags, word wrap with line breaks
// anywhere between CJK characters, per-character font fallback) and renders it to a cached texture.
class TextRenderer {
public:
    TextRenderer(Renderer& renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextRenderer();
    // The text rendered with that style (cached by text and style). Empty text gives no texture.
    TextImage Render(const std::string& utf8, const TextStyle& style);
    // Size the text needs without rendering it.
    Vec2 Measure(const std::string& utf8, const TextStyle& style);
    void Clear();
    size_t maxEntries = 600;

private:
    struct Entry {
        TextImage image;
        uint64_t lastUse = 0;
    };
    TextImage Build(const std::string& utf8, const TextStyle& style, bool draw);
    static std::string Key(const std::string& utf8, const TextStyle& style);
    std::unordered_map<std::string, Vec2> measured_;
    Renderer& renderer_;
    FontLibrary& fonts_;
    std::unordered_map<std::string, Entry> cache_;
    uint64_t clock_ = 0;
};

// Decodes UTF-8 to code points (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(const std::string& s);
// Encodes code points as UTF-8.
std::string EncodeUtf8(const std::u32string& s);
