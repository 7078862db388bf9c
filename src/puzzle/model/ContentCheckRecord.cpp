#include "puzzle/model/ContentCheckRecord.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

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

// One file the digest covers, and what reading it found.
struct Part {
    Part(std::string name, std::filesystem::path path, std::size_t cap, bool required = false,
         CountryType stageOf = CountryType::None)
        : name(std::move(name)), path(std::move(path)), cap(cap), required(required), stageOf(stageOf) {}
    std::string name;
    std::filesystem::path path;
    std::size_t cap;
    // A stage file must be there; the others may be absent.
    bool required;
    CountryType stageOf;
    // Filled by the read.
    std::optional<std::string> text;
    std::string digest;
    bool failed = false;
};

void ReadAndHash(Part& part) {
    try {
        part.text = part.required ? ContentFile::Read(part.path, part.name, part.cap)
                                  : ContentFile::ReadIfPresent(part.path, part.name, part.cap);
        if (part.text) part.digest = Sha256::Hex(*part.text);
    } catch (const ContentError&) {
        part.failed = true;
    }
}

// Reads and hashes every part, a few threads taking the next part in turn: 50,000 levels are several
// megabytes, which one thread hashes in milliseconds.
void ReadAndHashAll(std::vector<Part>& parts) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < parts.size(); i = next++)
            ReadAndHash(parts[i]);
    };
    const std::size_t threads =
        std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), 8, parts.size()});
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
}

} // namespace

ContentCheckRecord::ContentCheckRecord(FileSystem& fs, std::string dataDir)
    : fs_(fs), dir_(std::move(dataDir)) {}

std::optional<std::string> ContentCheckRecord::Digest(const std::filesystem::path& contentDir,
                                                      const std::string& culture,
                                                      StageMapManager::Texts* stages) {
    std::vector<Part> parts;
    parts.emplace_back("settings.json", contentDir / "settings.json", ContentFile::kJsonBytes);
    parts.emplace_back(TutorialLevels::kContentPath, contentDir / TutorialLevels::kContentPath,
                       ContentFile::kJsonBytes);
    // The stage files as the check lists them: one added, taken away or renamed changes the digest.
    const StageMapManager listing(contentDir, culture);
    for (CountryType ct : kContentLanguages) {
        const std::string lang = CountryTypeName(ct);
        // A marker part, never read: where one language's stage files end.
        parts.emplace_back("stages/" + lang, std::filesystem::path(), 0);
        for (const StageFile& file : *listing.FilesOf(ct))
            parts.emplace_back(file.name, file.path, ContentFile::kStageFileBytes, true, ct);
        parts.emplace_back("collection/" + lang + ".txt", contentDir / "collection" / (lang + ".txt"),
                           ContentFile::kCatalogueBytes);
    }
    ReadAndHashAll(parts);
    PartDigest digest;
    digest.Add(kHeader);
    digest.Add(std::to_string(ContentChecker::kAtStartVersion));
    digest.Add(culture);
    for (const Part& part : parts) {
        if (part.failed) {
            if (stages) stages->clear();
            return std::nullopt;
        }
        digest.Add(part.name);
        if (part.path.empty()) continue;
        if (!part.required) digest.Add(part.text ? "present" : "absent");
        if (part.text) digest.Add(part.digest);
    }
    if (stages) {
        stages->clear();
        for (Part& part : parts)
            if (part.required) (*stages)[part.stageOf].push_back(std::move(*part.text));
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
    // A link or a file in the cache's place is left alone: the note is only ever written into a real
    // folder.
    if (fs_.MakeDirs(folder) != 0 || fs_.Lstat(folder, entry) != 0 ||
        entry.kind != FileSystem::Entry::Kind::Folder)
        return false;
    const std::string path = folder + "/" + kFileName;
    TempFile::RemoveStale(fs_, path);
    return TempFile::WriteWhole(fs_, path, Text(digest)) == 0;
}
