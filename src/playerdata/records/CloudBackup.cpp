/*
 * Keeps numbered JSON snapshots of the player's data and puts one back on request. Both writers
 * fill a document and hand it to WriteNext, which picks the number and stores the file. Restore
 * reads a snapshot through CloudJsonReader and DailyJson, then merges the parts that read into the
 * live data, language by language. Listing, numbering and restoring all rely on NumberOf to decide
 * which file names count as backups.
 */
#include "playerdata/records/CloudBackup.h"

#include <algorithm>
#include <charconv>

#include "platform/storage/DateTime.h"
#include "platform/storage/JsonFileStore.h"
#include "playerdata/records/CloudJsonReader.h"
#include "playerdata/records/DailyJson.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "playerdata/records/RecordJson.h"

namespace {
constexpr std::string_view kPrefix = "cloudBackup-";
constexpr std::string_view kSuffix = ".json";

// The number of a backup file name, or -1 for any other file (temp and spare copies included).
int NumberOf(const std::string& name) {
    // The name must be longer than prefix and suffix together, so at least one character is left
    // for the number; "cloudBackup-.json" is refused here.
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return -1;
    const char* b = name.data() + kPrefix.size();
    const char* e = name.data() + name.size() - kSuffix.size();
    int n = -1;
    auto [p, ec] = std::from_chars(b, e, n);
    // The digits must fill the whole gap: "12a" stops early and a number too big for int sets an
    // error, and both give -1.
    return ec == std::errc{} && p == e ? n : -1;
}
} // namespace

std::vector<std::string> CloudBackup::List(PlayerPrefsManager& store) {
    std::vector<std::string> names, out;
    store.Files().List(store.baseFilePath, names);
    std::vector<std::pair<int, std::string>> found;
    for (auto& n : names)
        if (int k = NumberOf(n); k >= 0) found.emplace_back(k, n);
    // Sorting by number, not by name, puts 9 before 10; by name "cloudBackup-10.json" would come
    // first.
    std::sort(found.begin(), found.end());
    for (auto& [k, n] : found)
        out.push_back(n);
    return out;
}

namespace {
std::string WriteNext(PlayerPrefsManager& store, nlohmann::ordered_json doc) {
    // Numbering goes on from the highest file present, and gaps are not refilled: with 1 and 3 in
    // the folder the next is 4, with none it is 1.
    int next = 1;
    for (const auto& n : CloudBackup::List(store))
        next = std::max(next, NumberOf(n) + 1);
    const std::string name = std::string(kPrefix) + std::to_string(next) + std::string(kSuffix);
    JsonFileStore files(store.Files(), store.baseFilePath);
    return files.Write(name, doc) ? name : "";
}
} // namespace

std::string CloudBackup::Write(PlayerPrefsManager& store) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["savedAt"] = store.Now().ToIso8601();
    doc["source"] = "device";
    doc["UserInfo"] = RecordJson::UserInfoDicToJson(store.GetUserInfoDic());
    doc["UserMiscInfo"] = RecordJson::UserMiscInfoToJson(store.GetUserMiscInfo());
    doc["Collection"] = RecordJson::CollectionToJson(store.GetCollectingDic());
    doc["Daily"] = DailyJson::ToJson(store.Daily().Records());
    return WriteNext(store, std::move(doc));
}

std::string CloudBackup::WriteCloud(PlayerPrefsManager& store,
                                    const std::map<std::string, std::string>& texts) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["savedAt"] = store.Now().ToIso8601();
    doc["source"] = "cloud";
    // Each text goes in unparsed as a JSON string, under the member names Restore looks up, so
    // even a text that would not parse is kept as it came.
    for (const char* key : {"UserInfo", "UserMiscInfo", "Collection", "Daily"})
        if (auto it = texts.find(key); it != texts.end()) doc[key] = it->second;
    return WriteNext(store, std::move(doc));
}

std::optional<CloudBackup::Source> CloudBackup::SourceOf(PlayerPrefsManager& store, const std::string& name) {
    if (NumberOf(name) < 0) return std::nullopt;
    JsonFileStore files(store.Files(), store.baseFilePath);
    auto doc = files.Read(name);
    if (!doc) return std::nullopt;
    auto it = doc->find("source");
    // Backups of earlier builds were all the device's.
    return it != doc->end() && *it == "cloud" ? Source::Cloud : Source::Device;
}

bool CloudBackup::Restore(PlayerPrefsManager& store, const std::string& name, std::string& why) {
    if (NumberOf(name) < 0) {
        why = "not a backup name";
        return false;
    }
    JsonFileStore files(store.Files(), store.baseFilePath);
    auto doc = files.Read(name);
    if (!doc) {
        why = "unreadable";
        return false;
    }
    // Each part is expected as a string holding JSON text; a missing member or one of another type
    // reads as empty text.
    auto text = [&](const char* member) {
        auto it = doc->find(member);
        return it != doc->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    CloudJsonReader reader;
    // `why` gathers a line for each value left out, so it can hold text even when Restore returns
    // true.
    reader.problem = [&](const std::string& line) { why += line + "\n"; };
    auto records = reader.UserInfo(text("UserInfo"));
    auto misc = reader.UserMisc(text("UserMiscInfo"));
    auto collection = reader.Collection(text("Collection"));
    // Backups of earlier builds have no dailies: the device's stay.
    const std::string dailyText = text("Daily");
    auto daily = dailyText.empty() ? std::nullopt : DailyJson::FromJson(dailyText, reader.problem);
    // All four parts are parsed before the first save, so a backup with no usable part leaves the
    // live data untouched.
    if (!records && !misc && !collection && !daily) return false;
    if (records) {
        // Languages the backup lacks keep what the device has.
        UserInfoDic merged;
        // The device's records are copied, not shared, and null entries are skipped before the
        // backup's records replace those of the same language.
        for (const auto& [ct, info] : store.GetUserInfoDic())
            if (info) merged[ct] = std::make_shared<UserInfo>(*info);
        for (const auto& [ct, info] : *records)
            merged[ct] = info;
        store.SaveUserInfo(merged);
    }
    if (collection) {
        // A language in the backup replaces the device's whole list; the words of the two are not
        // joined.
        CollectionDic merged = store.GetCollectingDic();
        for (const auto& [ct, list] : *collection)
            merged[ct] = list;
        store.SaveColletingDic(merged);
    }
    if (misc) store.SetUserMiscInfo(*misc);
    if (daily) {
        DailyDic merged = store.Daily().Records();
        for (const auto& [ct, r] : *daily)
            merged[ct] = r;
        store.Daily().Save(merged);
    }
    return true;
}
