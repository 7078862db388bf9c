#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/VideoDecoder.h"

// The video module (libbrimvale-video.so, ffmpeg's decoders), loaded the first time a decoder is
// asked for: most runs play no video, and loading ffmpeg's libraries is a third of a start.
class VideoDecoderLibrary {
public:
    static constexpr const char* kFileName = "libbrimvale-video.so";
    // Looks for the module in `folders`, first found first (DefaultFolders when none are given).
    explicit VideoDecoderLibrary(std::vector<std::string> folders = DefaultFolders());
    VideoDecoderLibrary(const VideoDecoderLibrary&) = delete;
    VideoDecoderLibrary& operator=(const VideoDecoderLibrary&) = delete;

    // A new decoder, loading the module first if need be; throws std::runtime_error when it cannot
    // be loaded. Safe on any thread.
    std::unique_ptr<VideoDecoder> Make();

    // Where the module is looked for: beside the executable (the build tree), the executable's
    // ../lib/brimvale (an install), then the build tree the program was built in (its tests).
    static std::vector<std::string> DefaultFolders();

private:
    const std::vector<std::string> folders_;
    std::mutex mutex_;
    MakeVideoDecoderFn make_ = nullptr;
};
