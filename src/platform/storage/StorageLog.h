#pragma once
#include <functional>
#include <string_view>

// The storage library's own diagnostic hook, so it needs nothing of the engine: the game plugs its
// logger in with SetSink; until then lines are dropped.
class StorageLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    // Sends every later line to `sink`; an empty sink drops lines.
    static void SetSink(Sink sink);
    // Writes one line to the current sink, if any.
    static void Write(std::string_view line);
};
