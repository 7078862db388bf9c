/*
 * Decides whether a text has been asked for long enough to deserve an exact rendering, and which
 * cached sizes could be stretched meanwhile. Streaks are kept by exact key, so a changing size
 * starts a new one each time, while candidates come from the family key shared by all sizes.
 * NextFrame must run once a frame for the streaks to count frames.
 */
#include "platform/render/TextStandIns.h"

#include <algorithm>
#include <cmath>

#include "platform/render/TextCache.h"
#include "platform/render/TextKey.h"

TextStandIns::Plan TextStandIns::PlanFor(const std::string& utf8, const TextStyle& st, const std::string& key,
                                         const TextCache& cache, size_t maxEntries) {
    using Made = TextCache::Made;
    if (asks_.size() > 4 * maxEntries) asks_.clear();
    Ask& a = asks_[key];
    // Asks in frames 10, 11 and 12 reach a streak of 3; a skipped frame starts again at 1, and
    // repeats within a frame change nothing.
    a.streak = a.frame + 1 == frame_ ? a.streak + 1 : (a.frame == frame_ ? a.streak : 1);
    a.frame = frame_;
    Plan plan;
    plan.wanted = a.streak >= 3;
    // Renderings laid out the same way (the wrap width and the <size> unit in the same proportion
    // to the pixel size); the larger ones first, which shrink more cleanly than the smaller grow.
    const auto same = [](float a, float b) { return std::abs(a - b) <= 0.02f * std::max(a, b); };
    auto better = [&](const Made* best, const Made& m) {
        const bool larger = m.pixelSize >= st.pixelSize;
        const bool bestLarger = best && best->pixelSize >= st.pixelSize;
        // For size 20, made sizes 16, 24 and 32 yield 24; with only 12 and 16, 16 wins.
        return !best || (larger && (!bestLarger || m.pixelSize < best->pixelSize)) ||
               (!larger && !bestLarger && m.pixelSize > best->pixelSize);
    };
    const Made* close = nullptr;
    const Made* far = nullptr;
    if (const std::vector<Made>* sizes = cache.Sizes(TextFamilyKey(utf8, st))) {
        for (const Made& m : *sizes) {
            const float r = float(m.pixelSize) / float(st.pixelSize);
            // Made at 40 with a box of 400, a rendering has r = 2 and fits size 20 with a box of
            // 200, within 2 percent.
            if (!same(m.boxWidth / r, float(st.boxWidth)) || !same(m.pixelsPerUnit / r, st.pixelsPerUnit))
                continue;
            if (better(far, m)) far = &m;
            // Close is limited to half up to double the asked size; far takes any ratio.
            if (r >= 0.5f && r <= 2 && better(close, m)) close = &m;
        }
    }
    auto standIn = [&](const Made* m) -> std::optional<StandIn> {
        if (!m) return std::nullopt;
        TextStyle near = st;
        near.pixelSize = m->pixelSize;
        near.boxWidth = m->boxWidth;
        near.pixelsPerUnit = m->pixelsPerUnit;
        // The key must be rebuilt from the values the rendering was stored with, or the lookup
        // misses. Size 20 from one made at 40 is stretched by 0.5.
        return StandIn{TextKey(utf8, near), float(st.pixelSize) / float(m->pixelSize)};
    };
    plan.close = standIn(close);
    plan.far = standIn(far);
    return plan;
}
