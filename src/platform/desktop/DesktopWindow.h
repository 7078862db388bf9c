#pragma once
#include <string>

#include "platform/desktop/WindowSize.h"
#include "platform/device/HostOptions.h"
#include "platform/storage/JsonFileStore.h"

class FileSystem;
struct SDL_Window;

// The game's window (resizable, drawn at the display's full pixel count): opened at the size the
// options give, else at the one the player left it at when it still fits the display; a size the
// player gives it by hand is kept for next time. A window that could not open says why on stderr.
class DesktopWindow {
public:
    // Keeps the player's size in `dataDir` through `files`.
    DesktopWindow(const HostOptions& options, FileSystem& files, const std::string& dataDir);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    // Whether the window opened.
    bool ok() const { return window_ != nullptr; }
    // SDL's window, for drawing into and asking its size.
    SDL_Window* get() const { return window_; }
    // The window manager has settled the window: its size now was not the player's doing.
    void Settled();
    // Keeps the window's size for next time when the player changed it; maximised and full screen
    // are states, not sizes.
    void RememberSize();

private:
    JsonFileStore store_;
    WindowSize settled_;
    SDL_Window* window_ = nullptr;
};
