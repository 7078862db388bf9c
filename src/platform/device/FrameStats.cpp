#include "platform/device/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

double FrameStats::Percentile(double fraction) const {
    if (times_.empty()) return 0;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest value with at least `fraction` of the frames at or below it.
    size_t rank = static_cast<size_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

std::string FrameStats::Summary() const {
    char line[160];
    std::snprintf(line, sizeof line, "frames %zu, median %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms",
                  count(), Percentile(0.5), Percentile(0.95), Percentile(0.99), Percentile(1.0));
    return line;
}
