// libFuzzer target: a file that another installation (or a sync tool, or anyone who can write to the
// shared folder) leaves in the cloud folder. The store reads it back, both when asked for a key and
// when it reports what others changed, and the value goes on to the game's cloud reader, as the cloud
// service does with it. Each input is each of the three key files, first as found (the check value
// refuses almost all; the file is moved aside), then sealed with its correct check value.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzFiles.h"
#include "platform/core/CompletionQueue.h"
#include "platform/services/FolderCloudStore.h"
#include "playerdata/records/CloudJsonReader.h"

namespace {
constexpr const char* kKeys[] = {"UserInfo", "UserMiscInfo", "Collection"};

// What the cloud service does with a value: the guarded reader; whatever it keeps is usable.
void ReadValue(const std::string& key, const std::string& text) {
    CloudJsonReader reader;
    reader.stageCount = [](CountryType) { return 12; };
    reader.problem = [](const std::string&) {};
    if (key == "UserInfo") {
        if (auto dic = reader.UserInfo(text))
            for (const auto& [ct, u] : *dic)
                if (!u || u->coin < 0 || u->lastSL.stageIdx < 0 || u->lastSL.levelIdx < 0) __builtin_trap();
    } else if (key == "UserMiscInfo") {
        if (auto m = reader.UserMisc(text))
            if (!IsContentLanguage(m->countryType)) __builtin_trap();
    } else if (auto c = reader.Collection(text)) {
        for (const auto& [ct, list] : *c)
            if (!IsContentLanguage(ct)) __builtin_trap();
    }
}

struct Folder {
    fuzz::Scratch dir{"fuzz-cloudfolder"};
    std::shared_ptr<CompletionQueue> queue = std::make_shared<CompletionQueue>();
    FolderCloudStore store{dir.dir(), "this-device", queue, {}};
    Folder() {
        CloudEvents e;
        e.dataChanged = [this](CloudChangeReason, const std::vector<std::string>& keys) {
            for (const std::string& k : keys)
                if (auto v = store.GetString(k)) ReadValue(k, *v);
        };
        store.Subscribe(std::move(e));
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder f;
    const std::string raw(reinterpret_cast<const char*>(data), size);
    for (const std::string& bytes : {raw, fuzz::Sealed(raw)}) {
        f.queue->Drain(); // what the watcher heard of the last input
        f.dir.Clear();
        for (const char* k : kKeys)
            f.dir.Put(k, bytes);
        for (const char* k : kKeys)
            if (auto v = f.store.GetString(k)) ReadValue(k, *v);
        // The start-up's synchronisation reports every key another installation wrote.
        f.store.Synchronise();
        f.queue->Drain();
    }
    return 0;
}
