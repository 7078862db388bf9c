#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/services/PluginModule.h"
#include "platform/services/VideoDecoder.h"

// The video module (libbrimvale-video.so, ffmpeg's decoders), loaded the first time a decoder is
// asked for: most runs play no video, and ffmpeg's libraries were a third of those a start loaded.
class VideoDecoderLibrary {
public:
    static constexpr const char* kFileName = "libbrimvale-video.so";
    // Looks for the module in `folders` (PluginModule::DefaultFolders when none are given).
    explicit VideoDecoderLibrary(std::vector<std::string> folders = PluginModule::DefaultFolders());

    // A new decoder, loading the module first if need be; throws std::runtime_error when it cannot
    // be loaded. Safe on any thread.
    std::unique_ptr<VideoDecoder> Make();

private:
    PluginModule module_;
};
