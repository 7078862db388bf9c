#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "LogCapture.h"
#include "platform/desktop/MixerAudio.h"

namespace {
// Whether a library whose file name holds `part` is loaded in this process.
bool Loaded(const char* part) {
    auto seen = [](dl_phdr_info* info, size_t, void* data) {
        return info->dlpi_name && std::strstr(info->dlpi_name, static_cast<const char*>(data)) ? 1 : 0;
    };
    return dl_iterate_phdr(seen, const_cast<char*>(part)) != 0;
}
} // namespace

// SDL_mixer sits in the audio module, which only the window's audio loads.
TEST(MixerAudio, OpensThroughTheAudioModuleLoadedOnlyThen) {
    EXPECT_FALSE(Loaded("libSDL2_mixer")) << "linked into the program again";
    setenv("SDL_AUDIODRIVER", "dummy", 1); // no sound card needed
    LogCapture log;
    {
        MixerAudio audio(BV_SOURCE_DIR "/content");
        EXPECT_TRUE(Loaded(MixerAudio::kModuleFile));
        EXPECT_TRUE(Loaded("libSDL2_mixer"));
        audio.SetMusicVolume(0.25f);
        EXPECT_EQ(audio.MusicVolume(), 0.25f);
        audio.PlayEffect("no-such-effect.wav", 1);
    }
    EXPECT_FALSE(log.Contains("no audio")) << "the module's device opened";
    EXPECT_TRUE(log.Contains("effect could not be read: no-such-effect.wav")) << "its warnings reach the log";
}
