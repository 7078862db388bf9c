#include "playerdata/records/NewPlayerPrefsManager.h"

#include "platform/log/Log.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "playerdata/records/RecordJson.h"

NewPlayerPrefsManager::NewPlayerPrefsManager(PlayerPrefsManager& owner, SaveFacility& save, PlainPrefs& prefs,
                                             const PlayerPrefsEnv& env)
    : owner(owner), save(save), prefs(prefs), env(env) {}

std::string NewPlayerPrefsManager::UserInfoTag(CountryType ct) { return CountryTypeName(ct); }

std::string NewPlayerPrefsManager::CollectionTag(CountryType ct) {
    return std::string(CountryTypeName(ct)) + "category";
}

UserInfoDic NewPlayerPrefsManager::DefaultUserInfoDic() {
    UserInfoDic dic;
    for (CountryType ct : kContentLanguages)
        dic[ct] = std::make_shared<UserInfo>();
    return dic;
}

CollectionDic NewPlayerPrefsManager::DefaultCollectionDic() const {
    CollectionDic dic;
    for (CountryType ct : kContentLanguages) {
        std::vector<Category> list;
        if (env.catalogue)
            for (const Category& c : env.catalogue(ct))
                list.push_back(Category{c.name, {}});
        dic[ct] = std::move(list);
    }
    return dic;
}

void NewPlayerPrefsManager::CloudSave(std::string_view key, const std::string& json) const {
    if (env.cloudSave) env.cloudSave(key, json);
}

void NewPlayerPrefsManager::InitNewPlayerPrefsManager() {
    auto done = save.Exists(migrateDoneName) ? save.Load<bool>(migrateDoneName) : std::nullopt;
    if (done.value_or(false) && save.Exists(userInfoName) && save.Exists(collectionName) &&
        save.Exists(adinfoName)) {
        LoadCaches();
    } else {
        Log::Info("[QZ] MIGRATE~~");
        MigratePlayerPrefs();
    }
    isInit = true;
}

bool NewPlayerPrefsManager::LoadUserInfoFromFile() {
    bool usedDefault = false;
    UserInfoDic dic;
    for (CountryType ct : kContentLanguages) {
        std::string id = userInfoName + "?tag=" + UserInfoTag(ct);
        std::optional<UserInfo> rec = save.Exists(id) ? save.Load<UserInfo>(id) : std::nullopt;
        if (!rec) {
            if (save.Exists(id)) Log::Info("[QZ] unreadable record " + id + ", using the default");
            usedDefault = true;
            rec = UserInfo{};
        }
        dic[ct] = std::make_shared<UserInfo>(std::move(*rec));
    }
    userDicCache = std::move(dic);
    return usedDefault;
}

bool NewPlayerPrefsManager::LoadCollectionFromFile() {
    bool usedDefault = false;
    CollectionDic defaults = DefaultCollectionDic();
    CollectionDic dic;
    for (CountryType ct : kContentLanguages) {
        std::string id = collectionName + "?tag=" + CollectionTag(ct);
        auto list = save.Exists(id) ? save.LoadList<Category>(id) : std::nullopt;
        if (!list) {
            if (save.Exists(id)) Log::Info("[QZ] unreadable collection " + id + ", using the default");
            usedDefault = true;
            list = defaults[ct];
        }
        dic[ct] = std::move(*list);
    }
    collectDicCache = std::move(dic);
    return usedDefault;
}

void NewPlayerPrefsManager::LoadAdVideoInfoFromFile() {
    auto info = save.Exists(adinfoName) ? save.Load<AdVideoInfo>(adinfoName) : std::nullopt;
    if (!info) {
        Log::Info("[QZ] LOAD FAIL AD VIDEO INFO..");
        info = owner.GetLegacyAdVideoInfo();
        SaveAdVideoInfo(*info);
    }
    adVideoCache = *info;
}

void NewPlayerPrefsManager::LoadCaches() {
    Log::Info("LOAD CACHES~~");
    userDicCache.clear();
    collectDicCache.clear();
    LoadAdVideoInfoFromFile();
    bool recordsDefaulted = LoadUserInfoFromFile();
    bool collectionDefaulted = LoadCollectionFromFile();
    if (recordsDefaulted || collectionDefaulted) {
        // Write the defaults back so every tag exists from now on.
        SaveUserInfoDic(userDicCache);
        SaveCollectionDic(collectDicCache);
    }
}

void NewPlayerPrefsManager::MigratePlayerPrefs() {
    if (!save.Exists(userInfoName)) {
        UserInfoDic legacy = owner.GetLegacyUserInfoDic();
        for (auto& [ct, info] : legacy)
            if (info && !info->hintInfo) info->hintInfo = std::vector<int32_t>{};
        userDicCache = legacy;
        for (auto& [ct, info] : userDicCache)
            save.StageValue(userInfoName + "?tag=" + UserInfoTag(ct), *info);
        save.Commit(userInfoName);
        CloudSave("UserInfo", RecordJson::UserInfoDicToJson(userDicCache));
    } else if (LoadUserInfoFromFile()) {
        SaveUserInfoDic(userDicCache);
    }

    if (!save.Exists(collectionName)) {
        collectDicCache = owner.GetLegacyCollectingDic();
        for (auto& [ct, list] : collectDicCache)
            if (!list.empty()) save.StageValue(collectionName + "?tag=" + CollectionTag(ct), list);
        save.Commit(collectionName);
        CloudSave("Collection", RecordJson::CollectionToJson(collectDicCache));
    } else if (LoadCollectionFromFile()) {
        SaveCollectionDic(collectDicCache);
    }

    if (!save.Exists(adinfoName)) {
        adVideoCache = owner.GetLegacyAdVideoInfo();
        SaveAdVideoInfo(adVideoCache);
    } else {
        LoadAdVideoInfoFromFile();
    }

    // Last, so that an interrupted migration runs again and picks up what it had written.
    if (!save.Save(migrateDoneName, true))
        Log::Info("[QZ] migrateDone not written; migrating again next start");
    prefs.Flush();
    owner.CheckSaved();
}

bool NewPlayerPrefsManager::SaveUserInfoDic(const UserInfoDic& dic) {
    if (&dic != &userDicCache) userDicCache = dic;
    for (auto& [ct, info] : userDicCache)
        if (info && IsContentLanguage(ct)) save.StageValue(userInfoName + "?tag=" + UserInfoTag(ct), *info);
    bool ok = save.Commit(userInfoName);
    CloudSave("UserInfo", RecordJson::UserInfoDicToJson(userDicCache));
    prefs.Flush();
    owner.CheckSaved();
    return ok;
}

bool NewPlayerPrefsManager::SaveCollectionDic(const CollectionDic& dic) {
    if (&dic != &collectDicCache) collectDicCache = dic;
    for (auto& [ct, list] : collectDicCache)
        if (!list.empty() && IsContentLanguage(ct))
            save.StageValue(collectionName + "?tag=" + CollectionTag(ct), list);
    bool ok = save.Commit(collectionName);
    CloudSave("Collection", RecordJson::CollectionToJson(collectDicCache));
    prefs.Flush();
    owner.CheckSaved();
    return ok;
}

bool NewPlayerPrefsManager::SaveAdVideoInfo(const AdVideoInfo& info) {
    bool ok = save.Save(adinfoName, info);
    owner.CheckSaved();
    return ok;
}
