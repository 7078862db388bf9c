/*
 * Plays a video's samples by queueing them on an SDL device; device_ is 0 when the opening failed,
 * and every call then does nothing.
 */
#include "platform/desktop/SdlVideoSound.h"

#include <string>

#include "platform/log/Log.h"

SdlVideoSound::SdlVideoSound() {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    // The open below allows no format changes, so SDL converts for the hardware and Queue can rely
    // on this layout.
    want.samples = 1024;
    // No callback: the player queues what comes due, and the device starts paused until it plays.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) Log::Warn(std::string("no device for the video's sound: ") + SDL_GetError());
}

SdlVideoSound::~SdlVideoSound() {
    if (device_) SDL_CloseAudioDevice(device_);
}

void SdlVideoSound::Queue(const int16_t* samples, size_t frames) {
    // SDL counts bytes: 1024 frames of two channels would be 4096.
    if (device_) SDL_QueueAudio(device_, samples, Uint32(frames * kChannels * sizeof(int16_t)));
}

void SdlVideoSound::Pause(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlVideoSound::Clear() {
    if (device_) SDL_ClearQueuedAudio(device_);
}
