#pragma once
#include <optional>

class JsonFileStore;

// A window size in the display's screen coordinates (points on a high-density display).
struct WindowSize {
    int w = 0, h = 0;
    bool operator==(const WindowSize&) const = default;
};

// The size the window opens at on a display whose usable area is `usable`: the size the player chose
// last time when it still fits, else the largest 9:16 portrait size that fits, 540 x 960 at most.
WindowSize FirstWindowSize(WindowSize usable, std::optional<WindowSize> remembered);

// The size the player last gave the window, kept in "window.json" of `store`; nothing when never set
// or unreadable.
std::optional<WindowSize> ReadWindowSize(JsonFileStore& store);
// Keeps `size` as the player's choice; false (with a log line from the store) when it could not.
bool WriteWindowSize(JsonFileStore& store, WindowSize size);
