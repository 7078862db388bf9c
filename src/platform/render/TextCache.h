#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/TextImage.h"

class Renderer;

// The textures of rendered texts by key, and the sizes each family of a text was rendered at;
// when full, the least recently used quarter goes.
class TextCache {
public:
    // A size a text was rendered at, with what scales along with it.
    struct Made {
        int pixelSize = 0, boxWidth = 0;
        float pixelsPerUnit = 1;
    };
    // Textures made and destroyed through `renderer`.
    explicit TextCache(Renderer& renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    // The rendering of `key`, marked as just used; nothing when there is none.
    std::optional<TextImage> Use(const std::string& key);
    // Whether there is a rendering of `key` (without marking it used).
    bool Has(const std::string& key) const { return entries_.count(key) > 0; }
    // The sizes renderings of `family` exist at; nullptr when none does.
    const std::vector<Made>* Sizes(const std::string& family) const;
    // Keeps a rendering (premultiplied pixels) as the texture for `key`, first making room when
    // `maxEntries` are kept; empty pixels keep nothing and give no texture.
    TextImage Store(const std::string& key, std::string family, Made made, std::vector<uint32_t>&& pixels,
                    int w, int h, size_t maxEntries);
    // Destroys every texture.
    void Clear();

private:
    struct Entry {
        TextImage image;
        uint64_t lastUse = 0;
        std::string family;
        Made made;
    };
    // Destroys the least recently used quarter of the renderings.
    void DropLeastUsed();
    Renderer& renderer_;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<std::string, std::vector<Made>> families_;
    uint64_t clock_ = 0;
};
