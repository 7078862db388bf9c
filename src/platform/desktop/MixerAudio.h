#pragma once
#include <map>
#include <string>

#include "platform/audio/AudioDevice.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

// Real audio through SDL_mixer; clips are loaded once from the content folder and kept.
class MixerAudio : public AudioDevice {
public:
    explicit MixerAudio(std::string contentDir);
    ~MixerAudio() override;
    bool ok() const { return open_; }
    void PlayMusic(const std::string& path, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return volume_; }
    void PlayEffect(const std::string& path, float volume) override;

private:
    std::string contentDir_;
    bool open_ = false;
    float volume_ = 1;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    std::map<std::string, Mix_Chunk*> chunks_;
};
