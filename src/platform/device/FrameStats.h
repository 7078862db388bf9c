#pragma once
#include <string>
#include <vector>

// Frame times of a run (update + render, milliseconds), summarised as the host prints them at exit.
class FrameStats {
public:
    void Add(double milliseconds) { times_.push_back(milliseconds); }
    size_t count() const { return times_.size(); }
    // "frames 1234, median 3.10 ms, p95 4.02 ms, p99 5.71 ms, max 9.80 ms".
    std::string Summary() const;
    // The value below which `fraction` (0 … 1) of the frames lie; 0 without frames.
    double Percentile(double fraction) const;

private:
    std::vector<double> times_;
};
