#include "platform/render/TextCache.h"

#include <algorithm>
#include <utility>

#include "platform/render/Renderer.h"

TextCache::TextCache(Renderer& renderer) : renderer_(renderer) {}

TextCache::~TextCache() { Clear(); }

std::optional<TextImage> TextCache::Use(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    it->second.lastUse = ++clock_;
    return it->second.image;
}

const std::vector<TextCache::Made>* TextCache::Sizes(const std::string& family) const {
    auto f = families_.find(family);
    return f == families_.end() ? nullptr : &f->second;
}

void TextCache::Clear() {
    for (auto& [k, e] : entries_)
        renderer_.DestroyTexture(e.image.texture);
    entries_.clear();
    families_.clear();
}

void TextCache::DropLeastUsed() {
    std::vector<std::pair<uint64_t, std::string>> order;
    for (auto& [k, e] : entries_)
        order.push_back({e.lastUse, k});
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size() / 4; ++i) {
        Entry& e = entries_[order[i].second];
        // The family forgets the rendering as well.
        if (auto f = families_.find(e.family); f != families_.end()) {
            std::erase_if(f->second, [&](const Made& m) {
                return m.pixelSize == e.made.pixelSize && m.boxWidth == e.made.boxWidth &&
                       m.pixelsPerUnit == e.made.pixelsPerUnit;
            });
            if (f->second.empty()) families_.erase(f);
        }
        renderer_.DestroyTexture(e.image.texture);
        entries_.erase(order[i].second);
    }
}

TextImage TextCache::Store(const std::string& key, std::string family, Made made,
                           std::vector<uint32_t>&& pixels, int w, int h, size_t maxEntries) {
    if (pixels.empty()) return {};
    if (entries_.size() >= maxEntries) DropLeastUsed();
    TextImage img{renderer_.AdoptPremultiplied(w, h, std::move(pixels)), w, h};
    families_[family].push_back(made);
    entries_[key] = {img, ++clock_, std::move(family), made};
    return img;
}
