/*
 * Collects one time and one place per frame and turns them into the text printed at the end of a
 * run. Add pushes to times_ and where_ together, so an index means the same frame in both, which
 * Slowest relies on. Summary and Percentile read only the times.
 */
#include "platform/device/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

void FrameStats::Add(double milliseconds, std::string_view screen) {
    Where at{0, 0};
    if (!where_.empty() && screens_[where_.back().screen] == screen) {
        at = {where_.back().screen, where_.back().frame + 1};
    } else {
        auto known = std::find(screens_.begin(), screens_.end(), screen);
        if (known == screens_.end()) known = screens_.insert(screens_.end(), std::string(screen));
        // A screen seen before gets its old index back, but its frame count starts again at 0: A,
        // A, B, A is stored as A:0, A:1, B:0, A:0.
        at.screen = static_cast<unsigned short>(known - screens_.begin());
    }
    times_.push_back(milliseconds);
    where_.push_back(at);
}

double FrameStats::Percentile(double fraction) const {
    if (times_.empty()) return 0;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest value with at least `fraction` of the frames at or below it.
    size_t rank = static_cast<size_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * double(sorted.size())));
    // Five frames at 0.5 give rank 3, the third smallest; fraction 0 gives rank 0, raised to 1.
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

std::string FrameStats::Summary() const {
    char line[160];
    std::snprintf(line, sizeof line, "frames %zu, median %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms",
                  count(), Percentile(0.5), Percentile(0.95), Percentile(0.99), Percentile(1.0));
    return line;
}

std::string FrameStats::Slowest(size_t n) const {
    std::vector<size_t> order(times_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    n = std::min(n, order.size());
    // Ties keep the earlier frame first.
    std::partial_sort(order.begin(), order.begin() + long(n), order.end(), [&](size_t a, size_t b) {
        // partial_sort is not stable, so the index has to settle equal times.
        return times_[a] > times_[b] || (times_[a] == times_[b] && a < b);
    });
    std::string out = "slowest";
    for (size_t i = 0; i < n; ++i) {
        const Where& w = where_[order[i]];
        char item[128];
        std::snprintf(item, sizeof item, "%s %.2f ms %s:%u", i ? "," : "", times_[order[i]],
                      screens_[w.screen].empty() ? "-" : screens_[w.screen].c_str(), w.frame);
        out += item;
    }
    return out;
}
