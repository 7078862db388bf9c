/*
 * Sends all three levels through Write, which consults one set of switches and one sink shared by
 * the whole program.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace {
bool gEnabled = true;
bool gForced = false;
Log::Sink gSink = nullptr;

void Write(const char* level, std::string_view line) {
    // The sink gets the bare line, without the level prefix.
    if (gSink) gSink(line);
    if (!(gEnabled || gForced)) return;
    // A string_view need not end in a null character, so its length goes along as the precision.
    std::fprintf(stderr, "%s%.*s\n", level, static_cast<int>(line.size()), line.data());
}
} // namespace

void Log::Info(std::string_view line) { Write("", line); }
void Log::Warn(std::string_view line) { Write("warning: ", line); }
void Log::Error(std::string_view line) { Write("error: ", line); }
void Log::SetEnabled(bool on) { gEnabled = on; }
void Log::SetForced(bool on) { gForced = on; }
bool Log::IsEnabled() { return gEnabled || gForced; }
void Log::SetSink(Sink sink) { gSink = sink; }
