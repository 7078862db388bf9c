#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/TextImage.h"
#include "platform/render/TextPixels.h"

class Renderer;

// The textures of rendered texts by key, and the sizes each family of a text was rendered at. It
// keeps at least what the last frames drew, however much that is; beyond that, when over its limits
// (entries and texture bytes), the least recently used renderings go.
class TextCache {
public:
    // A size a text was rendered at, with what scales along with it.
    struct Made {
        int pixelSize = 0, boxWidth = 0;
        float pixelsPerUnit = 1;
    };
    // How much is kept beyond what the last frames drew.
    struct Limits {
        size_t entries = 600;
        size_t bytes = 0;
    };
    // The texture bytes kept by default (premultiplied 32-bit pixels): several screens of text.
    static constexpr size_t kDefaultBudgetBytes = size_t(32) << 20;
    // Textures made and destroyed through `renderer`.
    explicit TextCache(Renderer& renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    // The rendering of `key`, marked as used in this frame; nothing when there is none.
    std::optional<TextImage> Use(const std::string& key);
    // Whether there is a rendering of `key` (without marking it used).
    bool Has(const std::string& key) const { return entries_.count(key) > 0; }
    // The sizes renderings of `family` exist at; nullptr when none does.
    const std::vector<Made>* Sizes(const std::string& family) const;
    // Keeps a rendering (premultiplied pixels) as the texture for `key`, used in this frame, then
    // makes room down to `limits` grown to twice what the last frames drew; empty pixels keep
    // nothing and give no texture.
    TextImage Store(const std::string& key, std::string family, Made made, TextPixels&& pixels,
                    Limits limits);
    // A new frame is being drawn: what the last one drew stays kept through this one; what neither
    // drew goes when over `limits` (grown as for Store).
    void NextFrame(const Limits& limits);
    // The entries kept before making room: `limits` grown to twice what the last frames drew.
    size_t EntryLimit(const Limits& limits) const;
    // Renderings kept, and the bytes of their textures.
    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    // Destroys every texture.
    void Clear();

private:
    struct Entry {
        TextImage image;
        uint64_t lastUse = 0;   // the use clock: least recently used goes first
        uint64_t lastFrame = 0; // the frame it was last drawn in
        std::string family;
        Made made;
    };
    // Counts `e` as drawn in this frame.
    void MarkUsed(Entry& e);
    // Destroys least recently used renderings that the last frames did not draw, down to three
    // quarters of the limits.
    void MakeRoom(const Limits& limits);
    // Destroys one rendering and its family's note of it.
    void Drop(std::unordered_map<std::string, Entry>::iterator it);
    Renderer& renderer_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, std::vector<Made>> families_;
    uint64_t clock_ = 0;
    uint64_t frame_ = 1;
    size_t bytes_ = 0;
    // What this frame and the one before drew: entries and texture bytes.
    size_t usedNow_ = 0, usedBytesNow_ = 0, usedBefore_ = 0, usedBytesBefore_ = 0;
};
