/*
 * Turns the three severities into one call to Write, which gives the bare line to the sink and
 * prints it with its prefix to stderr if either switch is on. One mutex guards the switches and
 * the sink. It stays locked during output, so lines from several threads come out one after
 * another.
 */
#include "platform/log/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace {
// The logger is the process's, like stderr: one state for every run and thread.
struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool forced = false;
    Log::Sink sink;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(const char* level, std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The sink runs with the mutex held, so it must not call Log itself: that would deadlock.
    if (s.sink) s.sink(line);
    if (!(s.enabled || s.forced)) return;
    std::fprintf(stderr, "%s%.*s\n", level, static_cast<int>(line.size()), line.data());
}
} // namespace

void Log::Info(std::string_view line) { Write("", line); }
void Log::Warn(std::string_view line) { Write("warning: ", line); }
void Log::Error(std::string_view line) { Write("error: ", line); }

void Log::SetEnabled(bool on) {
    std::lock_guard lock(State().mutex);
    State().enabled = on;
}
void Log::SetForced(bool on) {
    std::lock_guard lock(State().mutex);
    State().forced = on;
}
bool Log::IsEnabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled || State().forced;
}
void Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}
