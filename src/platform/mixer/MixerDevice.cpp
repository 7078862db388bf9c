// The audio module: SDL_mixer behind AudioDevice, built as a shared object of its own so that a run
// without a window (which plays no sound) never loads SDL_mixer and the 12 libraries it brings.
#include <SDL_mixer.h>

#include <map>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/MixerEntry.h"

namespace {

// Real audio through SDL_mixer; clips are loaded once from the content folder and kept.
class MixerDevice : public AudioDevice {
public:
    MixerDevice(std::string contentDir, WarnFn warn);
    ~MixerDevice() override;
    void PlayMusic(const std::string& path, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return volume_; }
    void PlayEffect(const std::string& path, float volume) override;

private:
    std::string contentDir_;
    WarnFn warn_;
    // While false, the play and stop calls return at once and only the volume is remembered.
    bool open_ = false;
    float volume_ = 1;
    // The track loaded for musicPath_, or null when that file could not be read.
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    // By path; a null entry marks a file that failed to load, so it is warned about once and not
    // tried again.
    std::map<std::string, Mix_Chunk*> chunks_;
};

MixerDevice::MixerDevice(std::string contentDir, WarnFn warn)
    : contentDir_(std::move(contentDir)), warn_(warn) {
    Mix_Init(MIX_INIT_OGG);
    // 44100 Hz stereo with a buffer of 1024 sample frames, about 23 ms of sound.
    open_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (!open_)
        warn_(std::string("no audio: ") + Mix_GetError());
    else
        Mix_AllocateChannels(16);
}

// Music and chunks are freed before the device closes, and the library is shut down last.
MixerDevice::~MixerDevice() {
    if (music_) Mix_FreeMusic(music_);
    for (auto& [k, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    if (open_) Mix_CloseAudio();
    Mix_Quit();
}

void MixerDevice::PlayMusic(const std::string& path, bool loop) {
    if (!open_) return;
    // The same path reuses the loaded track, or stays silent if it failed before. A new path frees
    // the old track first, which also stops it.
    if (path != musicPath_) {
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS((contentDir_ + "/" + path).c_str());
        musicPath_ = path;
        if (!music_) warn_("music could not be read: " + path);
    }
    // -1 repeats without end, 1 plays once. Asking for the current track again starts it from the
    // beginning.
    if (music_) Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerDevice::StopMusic() {
    if (open_) Mix_HaltMusic();
}

void MixerDevice::SetMusicVolume(float volume) {
    volume_ = volume;
    // Expects 0 to 1 and truncates: 0.5 of the mixer's 128 gives 64.
    if (open_) Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME));
}

void MixerDevice::PlayEffect(const std::string& path, float volume) {
    if (!open_) return;
    auto it = chunks_.find(path);
    if (it == chunks_.end()) {
        Mix_Chunk* c = Mix_LoadWAV((contentDir_ + "/" + path).c_str());
        if (!c) warn_("effect could not be read: " + path);
        it = chunks_.emplace(path, c).first;
    }
    if (!it->second) return;
    // The volume belongs to the chunk, not to one playing of it, so copies of this effect still
    // sounding change too.
    Mix_VolumeChunk(it->second, static_cast<int>(volume * MIX_MAX_VOLUME));
    // -1 takes the first free of the 16 channels; with none free the effect is dropped.
    Mix_PlayChannel(-1, it->second, 0);
}

} // namespace

// The caller owns the device and must delete it before unloading this module, which holds its
// code.
extern "C" __attribute__((visibility("default"))) AudioDevice* BvMakeMixerAudio(const std::string& contentDir,
                                                                                WarnFn warn) {
    return new MixerDevice(contentDir, warn);
}
