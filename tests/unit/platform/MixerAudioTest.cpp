#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "LoadedLibrary.h"
#include "LogCapture.h"
#include "platform/desktop/MixerAudio.h"

// SDL_mixer sits in the audio module, which only the window's audio loads.
TEST(MixerAudio, OpensThroughTheAudioModuleLoadedOnlyThen) {
    EXPECT_FALSE(LoadedLibrary("libSDL2_mixer")) << "linked into the program again";
    setenv("SDL_AUDIODRIVER", "dummy", 1); // no sound card needed
    LogCapture log;
    {
        MixerAudio audio(BV_SOURCE_DIR "/content");
        EXPECT_TRUE(LoadedLibrary(MixerAudio::kModuleFile));
        EXPECT_TRUE(LoadedLibrary("libSDL2_mixer"));
        audio.SetMusicVolume(0.25f);
        EXPECT_EQ(audio.MusicVolume(), 0.25f);
        audio.PlayEffect("no-such-effect.wav", 1);
    }
    EXPECT_FALSE(log.Contains("no audio")) << "the module's device opened";
    EXPECT_TRUE(log.Contains("effect could not be read: no-such-effect.wav")) << "its warnings reach the log";
}
