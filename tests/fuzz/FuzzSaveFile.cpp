// libFuzzer target: a save file as found on disk (check member, tags, records, preferences) and the cloud
// JSON texts.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/storage/JsonFileStore.h"
#include "platform/storage/PlainPrefs.h"
#include "platform/storage/SaveFacility.h"
#include "platform/storage/SecurePrefs.h"
#include "playerdata/records/AdVideoInfo.h"
#include "playerdata/records/Category.h"
#include "playerdata/records/RecordJson.h"
#include "playerdata/records/RecordLayouts.h"
#include "playerdata/records/UserInfo.h"

namespace {
const std::string kDir = "/data";
const std::string kFile = "save.txt";

// A folder holding one file; nothing here should write, so every change is refused.
class OneFile : public FileSystem {
public:
    std::string text;

    int CreateNew(const std::string&, int&) override { return EROFS; }
    int OpenAppend(const std::string&, int&) override { return EROFS; }
    int Write(int, std::string_view) override { return EBADF; }
    int Fsync(int) override { return EBADF; }
    int Close(int) override { return EBADF; }
    int Rename(const std::string&, const std::string&) override { return EROFS; }
    int Unlink(const std::string&) override { return EROFS; }
    int FsyncDir(const std::string&) override { return EROFS; }
    int ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes) override {
        if (path != kDir + "/" + kFile) return ENOENT;
        if (text.size() > maxBytes) return EFBIG;
        out = text;
        return 0;
    }
    int List(const std::string&, std::vector<std::string>& names) override {
        names = {kFile};
        return 0;
    }
    int Lstat(const std::string& path, Entry& out) override {
        if (!Exists(path)) return ENOENT;
        out.kind = path == kDir ? Entry::Kind::Folder : Entry::Kind::Regular;
        return 0;
    }
    bool Exists(const std::string& path) override { return path == kDir || path == kDir + "/" + kFile; }
    int MakeDirs(const std::string&) override { return 0; }
};

// The file read back the way the game reads its files: every member as each kind of tagged value, the
// untagged value, and the whole file as the preference store.
void ReadAsTheGameDoes(FileSystem& fs, const nlohmann::ordered_json& body) {
    SaveFacility facility(fs, kDir);
    RegisterRecordLayouts(facility);
    // The text was sealed with its own check value: the real read must accept it.
    if (!facility.Exists(kFile)) __builtin_trap();
    for (auto it = body.begin(); it != body.end(); ++it) {
        const std::string id = kFile + "?tag=" + it.key();
        facility.Load<UserInfo>(id);
        facility.LoadList<Category>(id);
        facility.Load<AdVideoInfo>(id);
        facility.Load<bool>(id);
    }
    facility.Load<AdVideoInfo>(kFile);
    facility.Load<bool>(kFile);

    PlainPrefs prefs(fs, kDir, kFile);
    SecurePrefs secure(prefs, "fuzz-private-key");
    secure.SetSecretKeys({"Key1abcd", "Key2abcd", "Key3abcd", "Key4abcd", "Key5abcd"});
    for (auto it = body.begin(); it != body.end(); ++it) {
        secure.GetInt(it.key(), 0);
        secure.GetString(it.key(), "");
        secure.HasKey(it.key());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);

    // The verifier on the bytes as found: it gives a reason exactly when it gives no document.
    std::string why;
    const auto verified = JsonFileStore::Decode(raw, &why);
    if (verified.has_value() != why.empty()) __builtin_trap();

    // The check value covers the whole canonical text, so a mutated file almost never verifies and the
    // readers behind the check would only see the seeds. Seal the parsed body with its correct check value
    // instead, so every mutation reaches them through the real verified read.
    auto body = nlohmann::ordered_json::parse(raw, nullptr, false);
    if (body.is_object()) {
        OneFile fs;
        fs.text = JsonFileStore::Encode(body);
        body.erase("#sha256");
        // Sealing then verifying gives the body back, whatever it holds.
        const auto unsealed = JsonFileStore::Decode(fs.text);
        if (!unsealed || *unsealed != body) __builtin_trap();
        ReadAsTheGameDoes(fs, body);
    }

    RecordJson::UserInfoDicFromJson(raw);
    RecordJson::UserMiscInfoFromJson(raw);
    RecordJson::CollectionFromJson(raw);
    return 0;
}
