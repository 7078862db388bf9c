#pragma once
#include <filesystem>
#include <string_view>

// Writes files so that a crash leaves either the old file or the new one, never a torn one.
class AtomicFile {
public:
    // Writes text to a temporary file beside path, flushes it to disk and renames it over path; throws
    // std::runtime_error when any step fails (the old file is then untouched).
    static void Write(const std::filesystem::path& path, std::string_view text);
};
