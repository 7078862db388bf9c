#pragma once
#include <functional>
#include <memory>
#include <string>

struct Texture;

// One video played from a local file into a texture.
class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;
    // Opens the file and readies its first frame; `prepared()` turns true once that is done.
    virtual void Prepare(const std::string& path) = 0;
    virtual bool prepared() const = 0;
    // True once the file proved unplayable (it opens no picture): it never prepares then.
    virtual bool failed() const { return false; }
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual bool playing() const = 0;
    // Whether the video starts again at its end.
    virtual void SetLooping(bool loop) = 0;
    // Moves a playing video on by `seconds` of game time (its presenter calls this every frame, so a
    // host with a fixed time step shows the same frames every run).
    virtual void Advance(float /*seconds*/) {}
    // The frame to show now; nullptr before the first frame.
    virtual Texture* texture() = 0;
};

// Makes video players (each presenter of a video has its own).
class VideoPlayers {
public:
    virtual ~VideoPlayers() = default;
    virtual std::unique_ptr<VideoPlayer> Make() = 0;
    // Tells, on any thread, whether a file would play: the reason it would not, or nothing.
    using Probe = std::function<std::string(const std::string& path)>;
    // A probe that lives on its own (it may outlive the players): it opens the file and decodes its
    // first picture where the players would.
    virtual Probe MakeProbe() = 0;
};
