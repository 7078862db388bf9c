#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/services/PluginModule.h"

// Real audio through SDL_mixer, in the audio module (libbrimvale-audio.so), loaded as the audio
// opens; without the module the game plays silently and the log says why.
class MixerAudio : public AudioDevice {
public:
    static constexpr const char* kModuleFile = "libbrimvale-audio.so";
    // Opens the audio, its clips read from `contentDir`.
    explicit MixerAudio(std::string contentDir);
    void PlayMusic(const std::string& path, bool loop) override;
    void StopMusic() override;
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override;
    void PlayEffect(const std::string& path, float volume) override;

private:
    PluginModule module_{kModuleFile}; // before the device it made: it goes last
    std::unique_ptr<AudioDevice> device_;
    float volume_ = 1;
};
