#pragma once
#include <cstdint>

// Frame timing of the running game; the host advances it once per frame.
struct Time {
    float deltaTime = 0;    // seconds of the current frame
    double time = 0;        // seconds since the game started
    int64_t frameCount = 0; // frames since the game started
    int targetFrameRate = 60;
};
