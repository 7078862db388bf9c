#pragma once
#include <string>

class AudioDevice;

// Where the audio module's warnings go (the game's log).
using WarnFn = void (*)(const std::string& line);
// The audio module's one entry point (extern "C", so it is found by name): SDL_mixer audio playing
// clips from `contentDir`, its warnings to `warn`.
extern "C" AudioDevice* BvMakeMixerAudio(const std::string& contentDir, WarnFn warn);
using MakeMixerAudioFn = AudioDevice* (*)(const std::string&, WarnFn);
