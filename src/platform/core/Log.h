#pragma once
#include <string>
#include <string_view>

// The platform logger. The game switches it off at start-up; `--log` keeps it on for developers.
// Lines go to stderr only while enabled; a test may install a sink to see them.
class Log {
public:
    using Sink = void (*)(std::string_view line);

    // Writes one diagnostic line when logging is on.
    static void Info(std::string_view line);
    // Writes one warning line when logging is on.
    static void Warn(std::string_view line);
    // Writes one error line when logging is on.
    static void Error(std::string_view line);

    // Switches logging on or off (the start-up switches it off unless forced on).
    static void SetEnabled(bool on);
    // Keeps logging on whatever SetEnabled says later (the `--log` option).
    static void SetForced(bool on);
    // True when lines are written.
    static bool IsEnabled();
    // Sends lines to `sink` as well as stderr; nullptr removes it. The sink sees lines even when disabled.
    static void SetSink(Sink sink);
};
