#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One picture of a video: when it shows and its pixels.
struct VideoFrame {
    double at = 0; // seconds of play, counting every loop before
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xAARRGGBB
};

// A stretch of a video's sound: 44.1 kHz interleaved stereo 16-bit samples.
struct VideoSoundChunk {
    static constexpr int kRate = 44100, kChannels = 2;
    double at = 0;
    std::vector<int16_t> samples;
};

// What one call of Decode gave.
struct VideoBatch {
    std::vector<VideoFrame> frames;
    std::vector<VideoSoundChunk> sound;
    bool ended = false; // no picture follows (the end of a video that does not loop, or an error)
};

// One open video file and its decoders, made by the video module; used by one thread at a time.
class VideoDecoder {
public:
    virtual ~VideoDecoder() = default;
    // Opens `path` and its picture (and, with `sound`, its sound); throws std::runtime_error with
    // the reason it cannot. Returns a note for the log when the video plays but not all of it (its
    // sound cannot be converted, say), else nothing.
    virtual std::string Open(const std::string& path, bool sound) = 0;
    // Decodes up to `count` pictures (into the `spare` buffers where it can), starting again at the
    // end when `looping`; stops early once `cancelled` says nobody wants them.
    virtual VideoBatch Decode(size_t count, bool looping, std::vector<std::vector<uint32_t>> spare,
                              const std::function<bool()>& cancelled) = 0;
};

// The video module's one entry point (extern "C", so it is found by name): a new decoder.
extern "C" VideoDecoder* BvMakeVideoDecoder();
using MakeVideoDecoderFn = VideoDecoder* (*)();
