/*
 * Keeps one sink for the whole process in a function-local static, so it exists before its first
 * use.
 */
#include "platform/storage/StorageLog.h"

#include <utility>

namespace {
StorageLog::Sink& CurrentSink() {
    static StorageLog::Sink sink;
    return sink;
}
} // namespace

void StorageLog::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void StorageLog::Write(std::string_view line) {
    if (auto& sink = CurrentSink()) sink(line);
}
