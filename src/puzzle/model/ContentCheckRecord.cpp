#include "puzzle/model/ContentCheckRecord.h"

#include "base/CountryType.h"
#include "platform/storage/Sha256.h"
#include "platform/storage/TempFile.h"
#include "puzzle/model/ContentChecker.h"
#include "puzzle/model/ContentError.h"
#include "puzzle/model/ContentFile.h"
#include "puzzle/model/StageMapManager.h"
#include "puzzle/model/TutorialLevels.h"

namespace {

constexpr const char* kHeader = "brimvale content check\n";

// SHA-256 over a run of named parts; each part is length-prefixed so no two runs hash alike.
class PartDigest {
public:
    void Add(std::string_view part) {
        sha_.Add(std::to_string(part.size()) + ":");
        sha_.Add(part);
    }
    std::string Finish() { return sha_.FinishHex(); }

private:
    Sha256 sha_;
};

// Adds the file's name and bytes, or its name and that it is absent.
void AddFile(PartDigest& digest, const std::filesystem::path& path, const std::string& name,
             std::size_t cap) {
    const std::optional<std::string> text = ContentFile::ReadIfPresent(path, name, cap);
    digest.Add(name);
    digest.Add(text ? "present" : "absent");
    if (text) digest.Add(*text);
}

} // namespace

ContentCheckRecord::ContentCheckRecord(FileSystem& fs, std::string dataDir)
    : fs_(fs), dir_(std::move(dataDir)) {}

std::optional<std::string> ContentCheckRecord::Digest(const std::filesystem::path& contentDir,
                                                      const std::string& culture) {
    PartDigest digest;
    digest.Add(kHeader);
    digest.Add(std::to_string(ContentChecker::kAtStartVersion));
    digest.Add(culture);
    try {
        AddFile(digest, contentDir / "settings.json", "settings.json", ContentFile::kJsonBytes);
        AddFile(digest, contentDir / TutorialLevels::kContentPath, TutorialLevels::kContentPath,
                ContentFile::kJsonBytes);
        // The stage files as the check lists them: one added, taken away or renamed changes the digest.
        const StageMapManager stages(contentDir, culture);
        for (CountryType ct : kContentLanguages) {
            const std::string lang = CountryTypeName(ct);
            digest.Add("stages/" + lang);
            for (const StageFile& file : *stages.FilesOf(ct)) {
                digest.Add(file.name);
                digest.Add(ContentFile::Read(file.path, file.name, ContentFile::kStageFileBytes));
            }
            AddFile(digest, contentDir / "collection" / (lang + ".txt"), "collection/" + lang + ".txt",
                    ContentFile::kCatalogueBytes);
        }
    } catch (const ContentError&) {
        return std::nullopt;
    }
    return digest.Finish();
}

std::string ContentCheckRecord::Text(const std::string& digest) const { return kHeader + digest + "\n"; }

bool ContentCheckRecord::Holds(const std::string& digest) {
    const std::string path = dir_ + "/" + kFolder + "/" + kFileName;
    std::string text;
    const std::string expected = Text(digest);
    // A note longer than any we write is not ours.
    if (fs_.ReadWholeFile(path, text, expected.size() + 1) != 0) return false;
    return text == expected;
}

bool ContentCheckRecord::Record(const std::string& digest) {
    const std::string folder = dir_ + "/" + kFolder;
    FileSystem::Entry entry;
    // A link or a file in the cache's place is left alone: the note is only ever written into a real folder.
    if (fs_.MakeDirs(folder) != 0 || fs_.Lstat(folder, entry) != 0 ||
        entry.kind != FileSystem::Entry::Kind::Folder)
        return false;
    const std::string path = folder + "/" + kFileName;
    TempFile::RemoveStale(fs_, path);
    return TempFile::WriteWhole(fs_, path, Text(digest)) == 0;
}
