#pragma once
#include <SDL.h>

#include "platform/services/FfmpegVideoPlayer.h"

// A video's sound on an SDL audio device of its own, fed by queueing (next to the game's mixer).
// A device that cannot open leaves the video muted, with a log line.
class SdlVideoSound : public VideoSound {
public:
    SdlVideoSound();
    ~SdlVideoSound() override;
    SdlVideoSound(const SdlVideoSound&) = delete;
    SdlVideoSound& operator=(const SdlVideoSound&) = delete;

    void Queue(const int16_t* samples, size_t frames) override;
    void Pause(bool paused) override;
    void Clear() override;

private:
    SDL_AudioDeviceID device_ = 0;
};
