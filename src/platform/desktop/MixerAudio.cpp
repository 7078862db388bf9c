/*
 * Forwards audio calls to a device made by the plugin module, and does nothing when there is none.
 */
#include "platform/desktop/MixerAudio.h"

#include <stdexcept>

#include "platform/audio/MixerEntry.h"
#include "platform/log/Log.h"

MixerAudio::MixerAudio(std::string contentDir) {
    try {
        // A std::runtime_error from the lookup or the maker leaves device_ null, the state the
        // methods below test for.
        auto make = reinterpret_cast<MakeMixerAudioFn>(module_.Entry("BvMakeMixerAudio"));
        device_.reset(make(contentDir, [](const std::string& line) { Log::Warn(line); }));
    } catch (const std::runtime_error& e) {
        Log::Warn(std::string("no audio: ") + e.what());
    }
}

void MixerAudio::PlayMusic(const std::string& path, bool loop) {
    if (device_) device_->PlayMusic(path, loop);
}

void MixerAudio::StopMusic() {
    if (device_) device_->StopMusic();
}

void MixerAudio::SetMusicVolume(float volume) {
    // Kept even without a device, so that MusicVolume() still returns what was last set.
    volume_ = volume;
    if (device_) device_->SetMusicVolume(volume);
}

float MixerAudio::MusicVolume() const { return device_ ? device_->MusicVolume() : volume_; }

void MixerAudio::PlayEffect(const std::string& path, float volume) {
    if (device_) device_->PlayEffect(path, volume);
}
