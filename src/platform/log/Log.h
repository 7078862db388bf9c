#pragma once
#include <functional>
#include <string_view>

// The one logger of the program: the platform, the storage and content libraries, the tools and the
// game all write here. The game switches it off at start-up; `--log` keeps it on for developers.
// Lines go to stderr only while enabled; a sink (tests, tools) sees every line, enabled or not.
// Safe to call from worker threads.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    // Writes one diagnostic line.
    static void Info(std::string_view line);
    // Writes one warning line.
    static void Warn(std::string_view line);
    // Writes one error line.
    static void Error(std::string_view line);

    // Switches writing to stderr on or off (the start-up switches it off unless forced on).
    static void SetEnabled(bool on);
    // Keeps stderr writing on whatever SetEnabled says later (the `--log` option).
    static void SetForced(bool on);
    // True when lines reach stderr.
    static bool IsEnabled();
    // Sends every line to `sink` as well; an empty sink removes it.
    static void SetSink(Sink sink);
};
