#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

// Raised for malformed game content (a stage map line, a catalogue, the tutorial levels, a content language
// outside the five).
class ContentError : public std::runtime_error {
public:
    // A fixed message with no known place (what() is exactly the message).
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}

    // A fixed message about a line of a content file; what() stays exactly the message.
    ContentError(const std::string& message, std::string fileName, int32_t lineNumber)
        : std::runtime_error(message), fileName_(std::move(fileName)), lineNumber_(lineNumber) {}

    // A free-form problem at a line of a content file; what() names the file and line itself.
    static ContentError AtLine(const std::string& problem, const std::string& fileName, int32_t lineNumber) {
        ContentError e(fileName + " line " + std::to_string(lineNumber) + ": " + problem, fileName,
                       lineNumber);
        e.placeInMessage_ = true;
        return e;
    }

    // A free-form problem with a named field of a content file; what() names the file and field itself.
    static ContentError AtField(const std::string& problem, const std::string& fileName,
                                const std::string& field) {
        ContentError e(fileName + " " + field + ": " + problem, fileName, 0);
        e.placeInMessage_ = true;
        return e;
    }

    // The file the error was found in; empty when unknown.
    const std::string& FileName() const { return fileName_; }

    // The one-based line of the file; 0 when unknown.
    int32_t LineNumber() const { return lineNumber_; }

    // "file line N: message" when the place is known, otherwise the message alone.
    std::string Describe() const {
        if (fileName_.empty() || placeInMessage_) return what();
        return fileName_ + " line " + std::to_string(lineNumber_) + ": " + what();
    }

private:
    std::string fileName_;
    int32_t lineNumber_ = 0;
    bool placeInMessage_ = false;
};
