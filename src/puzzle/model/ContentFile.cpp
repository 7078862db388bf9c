/*
 * Wraps the low-level file read so that failures surface as ContentError under the name shown to
 * users. Read is built on ReadIfPresent and turns its empty result back into a "can't be read"
 * error.
 */
#include "puzzle/model/ContentFile.h"

#include <cerrno>

#include "platform/storage/RegularFile.h"
#include "puzzle/model/ContentError.h"

namespace ContentFile {

std::optional<std::string> ReadIfPresent(const std::filesystem::path& path, const std::string& shownName,
                                         std::size_t maxBytes) {
    std::string text;
    const int rc = RegularFile::Read(path.string(), text, maxBytes);
    // Only a missing file yields nothing; other failures, such as exceeding the cap, raise, so
    // callers can't mistake them for absence.
    if (rc == ENOENT) return std::nullopt;
    if (rc != 0) throw ContentError(shownName + ": can't be read: " + RegularFile::Why(rc, maxBytes));
    return text;
}

std::string Read(const std::filesystem::path& path, const std::string& shownName, std::size_t maxBytes) {
    std::optional<std::string> text = ReadIfPresent(path, shownName, maxBytes);
    if (!text) throw ContentError(shownName + ": can't be read: " + RegularFile::Why(ENOENT, maxBytes));
    return std::move(*text);
}

void CheckLineLength(std::size_t lineBytes, std::size_t maxBytes, const std::string& shownName,
                     int lineNumber) {
    // The limit is inclusive: with a cap of 4096, 4096 bytes pass and 4097 raise.
    if (lineBytes > maxBytes)
        throw ContentError::AtLine("the line is " + std::to_string(lineBytes) + " bytes, longer than the " +
                                       std::to_string(maxBytes) + " a line may hold",
                                   shownName, lineNumber);
}

} // namespace ContentFile
