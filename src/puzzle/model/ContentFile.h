#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// Reading the game's content files: regular files only (a FIFO never hangs the start, a device never
// floods it) and never more than a cap fit for the kind of file; a line longer than its kind allows is a
// content error too, before anything is built from it.
namespace ContentFile {

// A stage map file holds a few dozen levels of a few hundred bytes each.
inline constexpr std::size_t kStageFileBytes = 1u << 20;
// One level line: a 6 x 6 grid of three-byte letters and its answers fit well under this.
inline constexpr std::size_t kStageLineBytes = 4096;
// A catalogue text of one language.
inline constexpr std::size_t kCatalogueBytes = 1u << 20;
// One catalogue line: a category name or one word.
inline constexpr std::size_t kCatalogueLineBytes = 1024;
// A word list of one language: some thousand short words.
inline constexpr std::size_t kWordListBytes = 1u << 20;
// stages/tutorials.json and settings.json: small JSON texts.
inline constexpr std::size_t kJsonBytes = 1u << 20;

// The text of the file at path, at most maxBytes; raises ContentError naming shownName and why (no such
// file, not a regular file, larger than the cap, a read error).
std::string Read(const std::filesystem::path& path, const std::string& shownName, std::size_t maxBytes);

// The same, but nothing when there is no such file.
std::optional<std::string> ReadIfPresent(const std::filesystem::path& path, const std::string& shownName,
                                         std::size_t maxBytes);

// Raises ContentError naming shownName and the one-based line when line is longer than maxBytes.
void CheckLineLength(std::size_t lineBytes, std::size_t maxBytes, const std::string& shownName,
                     int lineNumber);

} // namespace ContentFile
