#pragma once
#include <string>

#include "platform/device/HostOptions.h"
#include "platform/device/HostServices.h"

class FileSystem;
class Renderer;
class Runtime;

// What a desktop run is served by: the device facts (the machine's language unless the options
// give one, the window's output size) and the caches both hosts share, then SDL_mixer audio,
// reminders, the house videos, curl, ffmpeg videos and links opened by the system. The run owns
// what it is given, so it outlives every component that uses it.
class DesktopServices {
public:
    DesktopServices(Runtime& rt, Renderer& renderer, const HostOptions& options, FileSystem& files,
                    const std::string& dataDir);
    // The game's boot went through (see HostServices::Booted).
    void Booted() { host_.Booted(); }

private:
    HostServices host_;
};
