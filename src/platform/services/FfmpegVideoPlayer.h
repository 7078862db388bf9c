#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/services/VideoDecoder.h"
#include "platform/services/VideoPlayer.h"

class BackgroundWork;
class VideoDecoderLibrary;
class Renderer;
class Settings;

// Where a playing video's sound goes: 44.1 kHz stereo 16-bit samples, handed over as they come due.
class VideoSound {
public:
    static constexpr int kRate = VideoSoundChunk::kRate, kChannels = VideoSoundChunk::kChannels;
    virtual ~VideoSound() = default;
    // Plays `frames` stereo sample pairs after what is queued already.
    virtual void Queue(const int16_t* samples, size_t frames) = 0;
    virtual void Pause(bool paused) = 0;
    // Drops what is queued and not yet heard.
    virtual void Clear() = 0;
};

// Video players on libavformat / libavcodec / libswscale (and libswresample for the sound), in the
// video module that the first file to open loads. Files
// open and frames decode a few ahead on the run's background work, so the main thread only copies
// a ready frame into the one texture each player keeps: `prepared()` turns true in the drain where
// the first frame lands, and Advance never waits. Frames follow the game time they are advanced
// by, so a host that lets the work finish before each frame shows the same frames every run.
class FfmpegVideoPlayers : public VideoPlayers {
public:
    // Gives each new player its sound, or nullptr to keep it muted (its sound is not even decoded).
    using SoundMaker = std::function<std::unique_ptr<VideoSound>()>;
    // Players decoding with `library`'s module (one looked for where VideoDecoderLibrary looks, by
    // default).
    FfmpegVideoPlayers(Renderer& renderer, BackgroundWork& work, SoundMaker makeSound = {},
                       std::shared_ptr<VideoDecoderLibrary> library = nullptr);
    std::unique_ptr<VideoPlayer> Make() override;
    // Refuses, besides a file that does not play, one larger than `maxSide`.
    Probe MakeProbe() override;

    // The longest side in pixels of a video the players play; a larger one fails. A 3840 x 2160
    // video cost its decoding workers 3.4 times and the main thread 4.5 times what a 1920 x 1080 one
    // does (bench_video), and scaling it down after decoding would save only the second.
    static constexpr int kMaxSide = 1920;
    int maxSide = kMaxSide;

    // Whether the settings turn the promoted videos' sound on ("/videoPlayers/sound"; off when absent).
    static bool SoundOn(const Settings& settings);

private:
    Renderer& renderer_;
    BackgroundWork& work_;
    SoundMaker makeSound_;
    std::shared_ptr<VideoDecoderLibrary> library_;
};
