#pragma once
#include <string>
#include <string_view>
#include <vector>

// Frame times of a run (update, render and present, milliseconds), summarised as the host prints
// them at exit, with the screen each frame was on so the slowest can be found.
class FrameStats {
public:
    // One frame's time; `screen` is the screen loaded when it ended. A frame whose screen differs
    // from the frame before's is that screen's frame 0 (the one that loaded it); its first drawn
    // frame is frame 1.
    void Add(double milliseconds, std::string_view screen = {});
    size_t count() const { return times_.size(); }
    // "frames 1234, median 3.10 ms, p95 4.02 ms, p99 5.71 ms, max 9.80 ms".
    std::string Summary() const;
    // "slowest 9.80 ms SelectLevel:1, 7.02 ms InGame:388, …": the `n` slowest frames, slowest first,
    // each with its screen and its frame number on that screen.
    std::string Slowest(size_t n) const;
    // The value below which `fraction` (0 … 1) of the frames lie; 0 without frames.
    double Percentile(double fraction) const;

private:
    struct Where {
        unsigned short screen; // into screens_
        unsigned frame;        // since the screen was loaded
    };
    std::vector<double> times_;
    std::vector<Where> where_;
    std::vector<std::string> screens_;
};
