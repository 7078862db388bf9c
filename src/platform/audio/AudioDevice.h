#pragma once
#include <string>
#include <vector>

// Audio output of a host: one music track and short effects, by content path ("sounds/bgm.ogg").
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts the music (looping when asked); replaces any music playing.
    virtual void PlayMusic(const std::string& path, bool loop) = 0;
    virtual void StopMusic() = 0;
    // Music volume 0 … 1.
    virtual void SetMusicVolume(float volume) = 0;
    virtual float MusicVolume() const = 0;
    // Plays an effect once at a volume 0 … 1.
    virtual void PlayEffect(const std::string& path, float volume) = 0;
};

// Plays nothing and remembers what was asked, so tests can check it (the headless host's audio).
class RecordingAudio : public AudioDevice {
public:
    struct Event {
        double time;
        std::string what; // "music:" / "effect:" + path, "stop"
    };
    std::vector<Event> events;
    double now = 0; // set by the host each frame
    void PlayMusic(const std::string& path, bool) override { events.push_back({now, "music:" + path}); }
    void StopMusic() override { events.push_back({now, "stop"}); }
    void SetMusicVolume(float v) override { volume_ = v; }
    float MusicVolume() const override { return volume_; }
    void PlayEffect(const std::string& path, float) override { events.push_back({now, "effect:" + path}); }

private:
    float volume_ = 1;
};
