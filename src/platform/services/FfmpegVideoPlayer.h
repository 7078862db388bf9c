#pragma once
#include <memory>

#include "platform/services/VideoPlayer.h"

class Renderer;

// Video players on libavformat / libavcodec / libswscale: the picture only (the promoted apps'
// videos play muted), decoded on the main thread as game time advances, one texture per shown frame.
class FfmpegVideoPlayers : public VideoPlayers {
public:
    explicit FfmpegVideoPlayers(Renderer& renderer) : renderer_(renderer) {}
    std::unique_ptr<VideoPlayer> Make() override;

private:
    Renderer& renderer_;
};
