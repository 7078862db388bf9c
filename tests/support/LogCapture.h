#pragma once
// Collects the program's log lines for the duration of a test.
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"

class LogCapture {
public:
    LogCapture() {
        Log::SetSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { Log::SetSink({}); }
    bool Contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    void Clear() { lines.clear(); }
    std::vector<std::string> lines;
};
