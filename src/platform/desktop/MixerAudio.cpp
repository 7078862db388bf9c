#include "platform/desktop/MixerAudio.h"

#include <SDL_mixer.h>

#include "platform/log/Log.h"

MixerAudio::MixerAudio(std::string contentDir) : contentDir_(std::move(contentDir)) {
    Mix_Init(MIX_INIT_OGG);
    open_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (!open_)
        Log::Warn(std::string("no audio: ") + Mix_GetError());
    else
        Mix_AllocateChannels(16);
}

MixerAudio::~MixerAudio() {
    if (music_) Mix_FreeMusic(music_);
    for (auto& [k, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    if (open_) Mix_CloseAudio();
    Mix_Quit();
}

void MixerAudio::PlayMusic(const std::string& path, bool loop) {
    if (!open_) return;
    if (path != musicPath_) {
        if (music_) Mix_FreeMusic(music_);
        music_ = Mix_LoadMUS((contentDir_ + "/" + path).c_str());
        musicPath_ = path;
        if (!music_) Log::Warn("music could not be read: " + path);
    }
    if (music_) Mix_PlayMusic(music_, loop ? -1 : 1);
}

void MixerAudio::StopMusic() {
    if (open_) Mix_HaltMusic();
}

void MixerAudio::SetMusicVolume(float volume) {
    volume_ = volume;
    if (open_) Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME));
}

void MixerAudio::PlayEffect(const std::string& path, float volume) {
    if (!open_) return;
    auto it = chunks_.find(path);
    if (it == chunks_.end()) {
        Mix_Chunk* c = Mix_LoadWAV((contentDir_ + "/" + path).c_str());
        if (!c) Log::Warn("effect could not be read: " + path);
        it = chunks_.emplace(path, c).first;
    }
    if (!it->second) return;
    Mix_VolumeChunk(it->second, static_cast<int>(volume * MIX_MAX_VOLUME));
    Mix_PlayChannel(-1, it->second, 0);
}
