// libFuzzer target: a save file as found on disk (check member, tags, records) and the cloud JSON texts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/storage/JsonFileStore.h"
#include "platform/storage/SaveFacility.h"
#include "playerdata/records/AdVideoInfo.h"
#include "playerdata/records/Category.h"
#include "playerdata/records/RecordJson.h"
#include "playerdata/records/RecordLayouts.h"
#include "playerdata/records/UserInfo.h"

namespace {
class NoFiles : public FileSystem {
public:
    int OpenForWrite(const std::string&, int&) override { return 30; }
    int Write(int, std::string_view) override { return 30; }
    int Fsync(int) override { return 30; }
    int Close(int) override { return 0; }
    int Rename(const std::string&, const std::string&) override { return 30; }
    int Unlink(const std::string&) override { return 30; }
    int FsyncDir(const std::string&) override { return 30; }
    int ReadWholeFile(const std::string&, std::string&, size_t) override { return 2; }
    int List(const std::string&, std::vector<std::string>&) override { return 0; }
    bool Exists(const std::string&) override { return false; }
    int MakeDirs(const std::string&) override { return 0; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    static NoFiles fs;
    static SaveFacility facility = [] {
        SaveFacility f(fs, "/nowhere");
        RegisterRecordLayouts(f);
        return f;
    }();
    // The check is over the canonical text, so the fuzzer mostly meets rejected files; decode the body
    // both with and without the check so the record readers see the mutations too.
    auto body = nlohmann::ordered_json::parse(text, nullptr, false);
    if (auto doc = JsonFileStore::Decode(text)) body = *doc;
    if (!body.is_discarded() && body.is_object()) {
        for (auto it = body.begin(); it != body.end(); ++it) {
            UserInfo u;
            std::vector<Category> list;
            AdVideoInfo ad;
            bool flag;
            facility.Decode(it.value(), u);
            facility.Decode(it.value(), list);
            facility.Decode(it.value(), ad);
            facility.Decode(it.value(), flag);
        }
        // A document that verifies must encode back to text that verifies.
        if (JsonFileStore::Decode(text) && !JsonFileStore::Decode(JsonFileStore::Encode(body)))
            __builtin_trap();
    }
    RecordJson::UserInfoDicFromJson(text);
    RecordJson::UserMiscInfoFromJson(text);
    RecordJson::CollectionFromJson(text);
    return 0;
}
