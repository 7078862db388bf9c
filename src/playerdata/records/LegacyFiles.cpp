/*
 * Gives the migration usable records from three old binary files, whether a file is absent,
 * decodes, or holds bytes that do not decode. Every read goes through ReadLegacy, which keeps the
 * system's result apart from the decoder's message. Records, Collection and Counters use the
 * variant that throws on an unreadable file, while Problems uses the plain one and can report such
 * a file instead of stopping. Records and Collection hand out references to cached values, which
 * Forget ends.
 */
#include "playerdata/records/LegacyFiles.h"

#include <cerrno>
#include <cstring>

#include "platform/log/Log.h"
#include "platform/storage/RegularFile.h"
#include "platform/storage/StorageError.h"
#include "playerdata/records/CollectionStore.h"
#include "playerdata/records/LegacyRecordReader.h"
#include "playerdata/records/ProgressStore.h"

namespace {
const std::string kRecords = "userInfo.bin";
const std::string kCollection = "collecting.bin";
const std::string kCounters = "adInfo.bin";
// 16 times 2^20, or 16,777,216 bytes; the reads and the error texts are given the same limit.
constexpr size_t kMaxLegacyBytes = 16u << 20;

// One legacy file through its reader: `rc` is the read's result (ENOENT: no file); without a value,
// `error` says why.
template <class T> struct LegacyFile {
    // Zero says only that the bytes arrived: zero without a value means they did not decode.
    int rc = 0;
    std::optional<T> value;
    std::string error;
};

// Decodes only after a successful read. For a missing file both `value` and `error` stay empty, so
// callers have to look at `rc` to tell that case from damage.
template <class T>
LegacyFile<T> ReadLegacy(FileSystem& fs, const std::string& path,
                         std::optional<T> (*read)(std::string_view, std::string*)) {
    LegacyFile<T> out;
    std::string bytes;
    out.rc = fs.ReadWholeFile(path, bytes, kMaxLegacyBytes);
    if (out.rc == 0)
        out.value = read(bytes, &out.error);
    else if (out.rc != ENOENT)
        out.error = RegularFile::Why(out.rc, kMaxLegacyBytes);
    return out;
}

// ReadLegacy for the migration: a file the system will not read is not a damaged one (which earns
// compensation records) but a reason to stop, so the records it holds can still be migrated later.
template <class T>
LegacyFile<T> ReadLegacyToMigrate(FileSystem& fs, const std::string& path,
                                  std::optional<T> (*read)(std::string_view, std::string*)) {
    LegacyFile<T> out = ReadLegacy(fs, path, read);
    if (StorageError::IsUnreadable(out.rc)) throw StorageError::Unreadable(path, out.rc, kMaxLegacyBytes);
    return out;
}
} // namespace

LegacyFiles::LegacyFiles(FileSystem& fs, std::string dir, const PlayerPrefsEnv& env)
    : fs(fs), dir(std::move(dir)), env(env) {}

UserInfoDic& LegacyFiles::Records() {
    if (records) return *records;
    UserInfoDic dic;
    // A throw here leaves `records` unset, so nothing half-made is cached and a later call reads
    // the file again.
    auto legacy = ReadLegacyToMigrate(fs, PathOf(kRecords), &LegacyRecordReader::ReadUserInfoDic);
    if (legacy.rc == ENOENT) {
        dic = ProgressStore::Defaults();
    } else if (legacy.value) {
        dic = std::move(*legacy.value);
    } else {
        // An unreadable old file still had progress in it: make up for it generously.
        Log::Info("[QZ] legacy records unreadable (" + legacy.error + "), using compensation records");
        // These three languages get 3000 coins and stage index 10, level index 0; the two set
        // below get a plain new UserInfo.
        for (CountryType ct : {CountryType::English, CountryType::Korean, CountryType::Japanese}) {
            auto u = std::make_shared<UserInfo>();
            u->coin = 3000;
            u->lastSL = StageLevel{10, 0};
            dic[ct] = u;
        }
        dic[CountryType::SimpleChniese] = std::make_shared<UserInfo>();
        dic[CountryType::TraditionalChniese] = std::make_shared<UserInfo>();
    }
    for (CountryType ct : kContentLanguages)
        if (!dic[ct]) dic[ct] = std::make_shared<UserInfo>();
    records = std::move(dic);
    return *records;
}

CollectionDic& LegacyFiles::Collection() {
    if (collection) return *collection;
    CollectionDic defaults = CollectionStore::Defaults(env);
    CollectionDic dic;
    auto legacy = ReadLegacyToMigrate(fs, PathOf(kCollection), &LegacyRecordReader::ReadCollectionDic);
    if (legacy.rc == ENOENT) {
        dic = defaults;
    } else if (legacy.value) {
        dic = std::move(*legacy.value);
    } else {
        Log::Info("[QZ] legacy collection unreadable (" + legacy.error + "), using the default");
        dic = defaults;
    }
    // Presence is what counts, not content: a language the file lists with no categories stays
    // empty, and only one it does not mention takes the default.
    for (CountryType ct : kContentLanguages)
        if (!dic.count(ct)) dic[ct] = defaults[ct];
    collection = std::move(dic);
    return *collection;
}

AdVideoInfo LegacyFiles::Counters() {
    auto legacy = ReadLegacyToMigrate(fs, PathOf(kCounters), &LegacyRecordReader::ReadAdVideoInfo);
    // Unlike the two dictionaries this result is not cached, so each call goes back to the file.
    if (legacy.value) return *legacy.value;
    if (legacy.rc != ENOENT)
        Log::Info("[QZ] legacy counters unreadable (" + legacy.error + "), using fresh ones");
    return AdVideoInfo::Fresh(env.Now(), 24);
}

bool LegacyFiles::RecordsExist() { return fs.Exists(PathOf(kRecords)); }

void LegacyFiles::Forget() {
    records.reset();
    collection.reset();
}

std::vector<JsonFileStore::Problem> LegacyFiles::Problems() {
    std::vector<JsonFileStore::Problem> out;
    // The reader is a generic parameter because the three readers return different types;
    // ReadLegacy deduces the record type from the function pointer.
    auto check = [&](const std::string& name, auto read) {
        auto file = ReadLegacy(fs, PathOf(name), read);
        if (file.value || file.rc == ENOENT) return;
        out.push_back(
            {name, file.rc ? "unreadable: " + file.error : "not a legacy save (" + file.error + ")"});
    };
    check(kRecords, &LegacyRecordReader::ReadUserInfoDic);
    check(kCollection, &LegacyRecordReader::ReadCollectionDic);
    check(kCounters, &LegacyRecordReader::ReadAdVideoInfo);
    return out;
}

std::vector<std::string> LegacyFiles::Present() {
    std::vector<std::string> out;
    for (const std::string& name : {kRecords, kCollection, kCounters})
        if (fs.Exists(PathOf(name))) out.push_back(name);
    return out;
}

void LegacyFiles::Delete() {
    for (const std::string& name : {kRecords, kCollection, kCounters}) {
        const std::string path = PathOf(name);
        // Missing files are passed over so that they do not log a failure, and a file that cannot
        // be deleted does not keep the next ones from being tried.
        if (!fs.Exists(path)) continue;
        if (int rc = fs.Unlink(path)) Log::Info("[QZ] cannot delete " + path + ": " + std::strerror(rc));
    }
}
