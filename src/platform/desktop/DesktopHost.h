#pragma once
#include <functional>

#include "platform/device/HostOptions.h"

class Runtime;

// The real host: an SDL2 window (portrait, resizable, vsync), the mouse as the pointer, Escape as
// the back key, SDL_mixer audio, saves in the XDG data folder. Returns the process exit code.
int RunDesktop(const HostOptions& options, const std::function<void(Runtime&)>& boot);

// $XDG_DATA_HOME/brimvale, or ~/.local/share/brimvale.
std::string XdgDataDir();
