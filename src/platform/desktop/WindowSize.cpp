/*
 * Chooses an opening window size and stores the last one as two JSON integers, whose range is
 * checked only when FirstWindowSize weighs the size read back.
 */
#include "platform/desktop/WindowSize.h"

#include <algorithm>

#include "platform/storage/JsonFileStore.h"

namespace {
constexpr WindowSize kPreferred{540, 960};
constexpr WindowSize kSmallest{180, 320};
constexpr const char* kFile = "window.json";
} // namespace

WindowSize FirstWindowSize(WindowSize usable, std::optional<WindowSize> remembered) {
    if (remembered && remembered->w >= kSmallest.w && remembered->h >= kSmallest.h &&
        remembered->w <= usable.w && remembered->h <= usable.h)
        return *remembered;
    // Whole multiples of 9 x 16 keep the game's portrait shape exact.
    int unit = std::min({usable.w / 9, usable.h / 16, kPreferred.w / 9});
    unit = std::max(unit, kSmallest.w / 9);
    // A usable area of 1366 x 768 gives min(151, 48, 60) = 48, so 432 x 768.
    return {9 * unit, 16 * unit};
}

std::optional<WindowSize> ReadWindowSize(JsonFileStore& store) {
    auto doc = store.Read(kFile);
    if (!doc) return std::nullopt;
    auto w = doc->find("width"), h = doc->find("height");
    // find gives end() on JSON that is no object, so such a file counts as no size.
    if (w == doc->end() || h == doc->end() || !w->is_number_integer() || !h->is_number_integer())
        return std::nullopt;
    return WindowSize{w->get<int>(), h->get<int>()};
}

bool WriteWindowSize(JsonFileStore& store, WindowSize size) {
    nlohmann::ordered_json doc;
    doc["width"] = size.w;
    doc["height"] = size.h;
    return store.Write(kFile, doc);
}
