#pragma once
#include <stdexcept>
#include <string>

// A localisation table that cannot be used: its message names the file and the line, so a translator
// can find the row at once. Start-up stops on it.
class LocalizationError : public std::runtime_error {
public:
    // Builds "<file>:<line>: <reason>"; line 0 means the file as a whole.
    LocalizationError(const std::string& file, int line, const std::string& reason);

    // The table file the error is about.
    const std::string& File() const { return file; }
    // The 1-based line of the fault, or 0 for the whole file.
    int Line() const { return line; }

private:
    std::string file;
    int line;
};
