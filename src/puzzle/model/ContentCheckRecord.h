#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/storage/FileSystem.h"
#include "puzzle/model/StageMapManager.h"

// The data folder's note that the start's content check passed on content of one digest, so a start on
// content unchanged byte for byte need not check it again. A note that is missing, torn, foreign or of
// other content only means the content is checked again.
class ContentCheckRecord {
public:
    // The note of the data folder dataDir, read and written through fs.
    ContentCheckRecord(FileSystem& fs, std::string dataDir);

    // The digest of every byte the start's check reads from contentDir (settings.json, the tutorial places,
    // each stage file under its name, the catalogues), of the culture and of the check's version; nothing
    // when a file can't be read, for the check to say why. When stages is given, it receives the stage
    // files' bytes, for the check or the stage maps to take (nothing when the digest is nothing); when
    // anyCulture is given, it receives the digest of the same bytes and version without the culture (the
    // build's note of the shipped content, which no culture upper-cases differently).
    static std::optional<std::string> Digest(const std::filesystem::path& contentDir,
                                             const std::string& culture,
                                             StageMapManager::Texts* stages = nullptr,
                                             std::string* anyCulture = nullptr);

    // True when the note holds exactly digest.
    bool Holds(const std::string& digest);

    // Writes digest as the note, crash-safely; false when it could not be written (the next start checks).
    bool Record(const std::string& digest);

    // Where the note is, below the data folder.
    static constexpr const char* kFolder = "cache";
    static constexpr const char* kFileName = "content-check";

private:
    std::string Text(const std::string& digest) const;

    FileSystem& fs_;
    std::string dir_;
};
