/*
 * Joins file, line and reason into one exception message, leaving out the line number when it is
 * zero or negative.
 */
#include "platform/text/LocalizationError.h"

namespace {
std::string Compose(const std::string& file, int line, const std::string& reason) {
    if (line <= 0) return file + ": " + reason;
    return file + ":" + std::to_string(line) + ": " + reason;
}
} // namespace

LocalizationError::LocalizationError(const std::string& file, int line, const std::string& reason)
    : std::runtime_error(Compose(file, line, reason)), file(file), line(line) {}
