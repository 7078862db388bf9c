/*
 * Keeps rendered texts as textures by key, with a second map noting the sizes each family exists
 * at; storing fills both maps and dropping empties both, so they stay in step. Looking up or
 * storing a rendering stamps it with the use clock and adds it to the frame's tally. At each new
 * frame that tally moves back one place, then eviction runs against limits grown from it, so the
 * frame change must come before the frame's texts are used.
 */
#include "platform/render/TextCache.h"

#include <algorithm>
#include <utility>

#include "platform/render/Renderer.h"

namespace {
size_t BytesOf(const TextImage& image) { return size_t(image.width) * size_t(image.height) * 4; }
} // namespace

TextCache::TextCache(Renderer& renderer) : renderer_(renderer) {}

TextCache::~TextCache() { Clear(); }

void TextCache::MarkUsed(Entry& e) {
    e.lastUse = ++clock_;
    // The use clock moves on every call, but an entry drawn several times in a frame is tallied
    // once.
    if (e.lastFrame == frame_) return;
    e.lastFrame = frame_;
    ++usedNow_;
    usedBytesNow_ += BytesOf(e.image);
}

std::optional<TextImage> TextCache::Use(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    MarkUsed(it->second);
    return it->second.image;
}

const std::vector<TextCache::Made>* TextCache::Sizes(const std::string& family) const {
    auto f = families_.find(family);
    return f == families_.end() ? nullptr : &f->second;
}

void TextCache::NextFrame(const Limits& limits) {
    ++frame_;
    usedBefore_ = usedNow_;
    usedBytesBefore_ = usedBytesNow_;
    usedNow_ = usedBytesNow_ = 0;
    MakeRoom(limits);
}

// With limits.entries at 600, a frame that drew 400 texts raises the limit to 800; one that drew
// 200 leaves it at 600.
size_t TextCache::EntryLimit(const Limits& limits) const {
    return std::max(limits.entries, 2 * std::max(usedNow_, usedBefore_));
}

void TextCache::Clear() {
    for (auto& [k, e] : entries_)
        renderer_.DestroyTexture(e.image.texture);
    entries_.clear();
    families_.clear();
    bytes_ = 0;
}

void TextCache::Drop(std::unordered_map<std::string, Entry>::iterator it) {
    Entry& e = it->second;
    // The family forgets the rendering as well.
    if (auto f = families_.find(e.family); f != families_.end()) {
        std::erase_if(f->second, [&](const Made& m) {
            return m.pixelSize == e.made.pixelSize && m.boxWidth == e.made.boxWidth &&
                   m.pixelsPerUnit == e.made.pixelsPerUnit;
        });
        if (f->second.empty()) families_.erase(f);
    }
    bytes_ -= BytesOf(e.image);
    renderer_.DestroyTexture(e.image.texture);
    entries_.erase(it);
}

void TextCache::MakeRoom(const Limits& limits) {
    // Whatever the last frames drew stays: dropping it would render it again in the next frame, and
    // again, every frame. The limits grow with it, so that room is made seldom.
    const size_t entryLimit = EntryLimit(limits);
    const size_t byteLimit = std::max(limits.bytes, 2 * std::max(usedBytesNow_, usedBytesBefore_));
    if (entries_.size() <= entryLimit && bytes_ <= byteLimit) return;
    std::vector<std::pair<uint64_t, std::string>> order;
    // In frame 10, an entry last drawn in frame 9 or 10 is passed over and one from frame 8 may
    // go.
    for (auto& [k, e] : entries_)
        if (e.lastFrame + 1 < frame_) order.push_back({e.lastUse, k});
    std::sort(order.begin(), order.end());
    for (const auto& [use, key] : order) {
        // Both totals must fall to three quarters: with a limit of 600 entries, eviction starts at
        // 601 and stops at 450, or earlier when the candidates run out.
        if (entries_.size() <= entryLimit * 3 / 4 && bytes_ <= byteLimit * 3 / 4) break;
        Drop(entries_.find(key));
    }
}

TextImage TextCache::Store(const std::string& key, std::string family, Made made, TextPixels&& pixels,
                           Limits limits) {
    if (pixels.argb.empty()) return {};
    if (auto old = entries_.find(key); old != entries_.end()) Drop(old);
    const int w = pixels.width, h = pixels.height;
    TextImage img{renderer_.AdoptPremultiplied(w, h, std::move(pixels.argb)), w, h, pixels.marginTop,
                  pixels.marginBottom};
    families_[family].push_back(made);
    // Frame 0 is before any real frame, so MarkUsed tallies the new entry, which also shields it
    // from the MakeRoom that follows.
    Entry& e = entries_[key] = {img, 0, 0, std::move(family), made};
    bytes_ += BytesOf(img);
    MarkUsed(e);
    MakeRoom(limits);
    return img;
}
