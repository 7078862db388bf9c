#include "puzzle/model/ContentCheckRecord.h"

#include <vector>
// Inlined: the few hash functions the note needs, without one more library to load at start.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "base/CountryType.h"
#include "platform/storage/Hex.h"
#include "platform/storage/TempFile.h"
#include "puzzle/model/ContentChecker.h"
#include "puzzle/model/ContentError.h"
#include "puzzle/model/ContentFile.h"
#include "puzzle/model/StageMapManager.h"
#include "puzzle/model/TutorialLevels.h"

namespace {

constexpr const char* kHeader = "brimvale content check\n";

// XXH3-128 as hex: the note only tells content apart from content that passed (whoever can change the
// content can change the note too, so it guards nothing), and it hashes the megabytes of many levels at
// memory speed where SHA-256 took milliseconds.
std::string Hex(XXH128_hash_t hash) {
    XXH128_canonical_t bytes;
    XXH128_canonicalFromHash(&bytes, hash);
    return ToHex(bytes.digest, sizeof bytes.digest);
}

// A digest over a run of named parts; each part is length-prefixed so no two runs hash alike.
class PartDigest {
public:
    PartDigest() { XXH3_128bits_reset(&state_); }
    void Add(std::string_view part) {
        const std::string length = std::to_string(part.size()) + ":";
        XXH3_128bits_update(&state_, length.data(), length.size());
        XXH3_128bits_update(&state_, part.data(), part.size());
    }
    std::string Finish() { return Hex(XXH3_128bits_digest(&state_)); }

private:
    XXH3_state_t state_;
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
        if (part.text) part.digest = Hex(XXH3_128bits(part.text->data(), part.text->size()));
    } catch (const ContentError&) {
        part.failed = true;
    }
}

} // namespace

ContentCheckRecord::ContentCheckRecord(FileSystem& fs, std::string dataDir)
    : fs_(fs), dir_(std::move(dataDir)) {}

std::optional<std::string> ContentCheckRecord::Digest(const std::filesystem::path& contentDir,
                                                      const std::string& culture,
                                                      StageMapManager::Texts* stages,
                                                      std::string* anyCulture) {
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
    for (Part& part : parts)
        if (!part.path.empty()) ReadAndHash(part);
    for (const Part& part : parts)
        if (part.failed) {
            if (stages) stages->clear();
            return std::nullopt;
        }
    PartDigest digest, any;
    for (PartDigest* d : {&digest, &any}) {
        d->Add(kHeader);
        d->Add(std::to_string(ContentChecker::kAtStartVersion));
        d->Add(d == &digest ? culture : std::string("any culture"));
        for (const Part& part : parts) {
            d->Add(part.name);
            if (part.path.empty()) continue;
            if (!part.required) d->Add(part.text ? "present" : "absent");
            if (part.text) d->Add(part.digest);
        }
    }
    if (anyCulture) *anyCulture = any.Finish();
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
