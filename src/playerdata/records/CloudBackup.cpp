#include "playerdata/records/CloudBackup.h"

#include <algorithm>
#include <charconv>

#include "platform/storage/DateTime.h"
#include "platform/storage/JsonFileStore.h"
#include "playerdata/records/CloudJsonReader.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "playerdata/records/RecordJson.h"

namespace {
constexpr std::string_view kPrefix = "cloudBackup-";
constexpr std::string_view kSuffix = ".json";

// The number of a backup file name, or -1 for any other file (temp and spare copies included).
int NumberOf(const std::string& name) {
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return -1;
    const char* b = name.data() + kPrefix.size();
    const char* e = name.data() + name.size() - kSuffix.size();
    int n = -1;
    auto [p, ec] = std::from_chars(b, e, n);
    return ec == std::errc{} && p == e ? n : -1;
}
} // namespace

std::vector<std::string> CloudBackup::List(PlayerPrefsManager& store) {
    std::vector<std::string> names, out;
    store.Files().List(store.baseFilePath, names);
    std::vector<std::pair<int, std::string>> found;
    for (auto& n : names)
        if (int k = NumberOf(n); k >= 0) found.emplace_back(k, n);
    std::sort(found.begin(), found.end());
    for (auto& [k, n] : found)
        out.push_back(n);
    return out;
}

std::string CloudBackup::Write(PlayerPrefsManager& store) {
    int next = 1;
    for (const auto& n : List(store))
        next = std::max(next, NumberOf(n) + 1);
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    doc["savedAt"] = DateTime::NowLocal().ToIso8601();
    doc["UserInfo"] = RecordJson::UserInfoDicToJson(store.GetUserInfoDic());
    doc["UserMiscInfo"] = RecordJson::UserMiscInfoToJson(store.GetUserMiscInfo());
    doc["Collection"] = RecordJson::CollectionToJson(store.GetCollectingDic());
    const std::string name = std::string(kPrefix) + std::to_string(next) + std::string(kSuffix);
    JsonFileStore files(store.Files(), store.baseFilePath);
    return files.Write(name, doc) ? name : "";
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
    auto text = [&](const char* member) {
        auto it = doc->find(member);
        return it != doc->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    CloudJsonReader reader;
    reader.problem = [&](const std::string& line) { why += line + "\n"; };
    auto records = reader.UserInfo(text("UserInfo"));
    auto misc = reader.UserMisc(text("UserMiscInfo"));
    auto collection = reader.Collection(text("Collection"));
    if (!records && !misc && !collection) return false;
    if (records) store.SaveUserInfo(*records);
    if (collection) store.SaveColletingDic(*collection);
    if (misc) store.SetUserMiscInfo(*misc);
    return true;
}
