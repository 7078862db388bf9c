#include "playerdata/records/NewPlayerPrefsManager.h"

#include <map>

#include "platform/log/Log.h"
#include "playerdata/records/CollectionAlign.h"
#include "playerdata/records/RecordChecks.h"
#include "playerdata/records/RecordJson.h"

NewPlayerPrefsManager::NewPlayerPrefsManager(LegacyFiles& legacy, SaveFacility& save, SaveWatch& watch,
                                             const PlayerPrefsEnv& env)
    : legacy(legacy), save(save), watch(watch), env(env) {}

std::string NewPlayerPrefsManager::UserInfoTag(CountryType ct) { return CountryTypeName(ct); }

std::string NewPlayerPrefsManager::CollectingPaidTag(CountryType ct) {
    return std::string(CountryTypeName(ct)) + "collectingPaid";
}

std::string NewPlayerPrefsManager::CollectionTag(CountryType ct) {
    return std::string(CountryTypeName(ct)) + "category";
}

UserInfoDic NewPlayerPrefsManager::DefaultUserInfoDic() {
    UserInfoDic dic;
    for (CountryType ct : kContentLanguages)
        dic[ct] = std::make_shared<UserInfo>();
    return dic;
}

CollectionDic NewPlayerPrefsManager::DefaultCollectionDic(const PlayerPrefsEnv& env) {
    CollectionDic dic;
    for (CountryType ct : kContentLanguages) {
        std::vector<Category> list;
        for (const Category& c : env.CatalogueOf(ct))
            list.push_back(Category{c.name, {}});
        dic[ct] = std::move(list);
    }
    return dic;
}

bool NewPlayerPrefsManager::AlignCollection(CollectionDic& dic) const {
    bool changed = false;
    for (auto& [ct, list] : dic) {
        if (!IsContentLanguage(ct) || !env.catalogue) continue;
        std::vector<Category> aligned = CollectionAlign::Aligned(list, env.catalogue(ct));
        if (aligned == list) continue;
        Log::Info(std::string("[QZ] collection of ") + CountryTypeName(ct) + " lined up with the catalogue");
        list = std::move(aligned);
        changed = true;
    }
    return changed;
}

void NewPlayerPrefsManager::InitNewPlayerPrefsManager() {
    // Every file is read before anything is written: one the system will not read throws StorageError
    // here, with the folder as it was.
    for (const std::string& file : {migrateDoneName, userInfoName, collectionName, adinfoName})
        save.Exists(file);
    bool flagThere = save.Exists(migrateDoneName);
    auto done = flagThere ? save.Load<bool>(migrateDoneName) : std::nullopt;
    // Migrating again only loads what is there; the odd flag is kept for a look.
    if (flagThere && !done) Damaged(migrateDoneName, "flag", "not true or false");
    if (done.value_or(false) && save.Exists(userInfoName) && save.Exists(collectionName) &&
        save.Exists(adinfoName)) {
        migratedAtStart = true;
        LoadCaches();
    } else {
        Log::Info("[QZ] MIGRATE~~");
        MigratePlayerPrefs();
    }
    isInit = true;
}

int64_t NewPlayerPrefsManager::StagesOf(CountryType ct) const {
    int stages = env.stageCount ? env.stageCount(ct) : 0;
    // No content known for the language: its progress cannot be judged, so it stands.
    return stages > 0 ? stages : RecordChecks::kMaxLevel;
}

void NewPlayerPrefsManager::Damaged(const std::string& file, const std::string& what,
                                    const std::string& why) {
    Log::Info("[QZ] unusable " + what + " in " + file + " (" + why + "), using the default");
    save.KeepAside(file, what + ": " + why);
}

bool NewPlayerPrefsManager::LoadUserInfoFromFile(bool repairSharing) {
    bool usedDefault = false;
    std::map<CountryType, std::string> damaged;
    UserInfoDic dic;
    for (CountryType ct : kContentLanguages) {
        std::string id = userInfoName + "?tag=" + UserInfoTag(ct);
        bool there = save.Exists(id);
        std::optional<UserInfo> rec = there ? save.Load<UserInfo>(id) : std::nullopt;
        if (!rec) {
            if (there) damaged[ct] = "not a record";
            usedDefault = true;
            rec = UserInfo{};
        }
        dic[ct] = std::make_shared<UserInfo>(std::move(*rec));
    }
    userDicCache = std::move(dic);
    // Before the range checks: the sharing an interrupted migration wrote may point past the content.
    if (repairSharing && RepairWrittenSharing()) usedDefault = true;
    for (CountryType ct : kContentLanguages) {
        if (damaged.count(ct)) continue;
        std::string why = RecordChecks::Problem(*userDicCache[ct], StagesOf(ct));
        if (why.empty()) continue;
        if (repairSharing) {
            // Still part of a migration: legacy progress past today's content is fitted, as the migration
            // fits it before its first write.
            Log::Info("[QZ] " + UserInfoTag(ct) + " record fitted to the content (" + why + ")");
            userDicCache[ct] =
                std::make_shared<UserInfo>(RecordChecks::Fitted(*userDicCache[ct], StagesOf(ct)));
            usedDefault = true;
            continue;
        }
        damaged[ct] = why;
        userDicCache[ct] = std::make_shared<UserInfo>();
        usedDefault = true;
    }
    for (const auto& [ct, why] : damaged)
        Damaged(userInfoName, UserInfoTag(ct), why);
    return usedDefault;
}

bool NewPlayerPrefsManager::LoadCollectionFromFile() {
    bool usedDefault = false;
    CollectionDic defaults = DefaultCollectionDic(env);
    CollectionDic dic;
    for (CountryType ct : kContentLanguages) {
        std::string id = collectionName + "?tag=" + CollectionTag(ct);
        bool there = save.Exists(id);
        auto list = there ? save.LoadList<Category>(id) : std::nullopt;
        if (!list) {
            if (there) Damaged(collectionName, CollectionTag(ct), "not a list of categories");
            usedDefault = true;
            list = defaults[ct];
        }
        dic[ct] = std::move(*list);
    }
    // Lists of an older catalogue (or an older build) are regrouped and written back.
    if (AlignCollection(dic)) usedDefault = true;
    collectDicCache = std::move(dic);
    return usedDefault;
}

void NewPlayerPrefsManager::LoadAdVideoInfoFromFile() {
    bool there = save.Exists(adinfoName);
    auto info = there ? save.Load<AdVideoInfo>(adinfoName) : std::nullopt;
    if (!info) {
        if (there) Damaged(adinfoName, "counters", "not a counters record");
        Log::Info("[QZ] LOAD FAIL AD VIDEO INFO..");
        info = legacy.Counters();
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
    // The legacy files too, before the first write.
    if (!save.Exists(userInfoName)) legacy.Records();
    if (!save.Exists(collectionName)) legacy.Collection();
    if (!save.Exists(adinfoName)) legacy.Counters();
    if (!save.Exists(userInfoName)) {
        UserInfoDic imported = legacy.Records();
        for (auto& [ct, info] : imported)
            if (info && !info->hintInfo) info->hintInfo = std::vector<int32_t>{};
        // Split before the first write: a start killed after it must not leave the sharing behind
        // as two equal records nobody repairs.
        SplitSharedRecords(imported);
        // Older progress past today's content becomes "all cleared" rather than failing the checks of
        // the next load.
        for (auto& [ct, info] : imported)
            if (info) info = std::make_shared<UserInfo>(RecordChecks::Fitted(*info, StagesOf(ct)));
        userDicCache = imported;
        for (auto& [ct, info] : userDicCache)
            save.StageValue(userInfoName + "?tag=" + UserInfoTag(ct), *info);
        save.Commit(userInfoName);
        env.ToCloud("UserInfo", RecordJson::UserInfoDicToJson(userDicCache));
    } else {
        // An earlier start may have written the legacy sharing as it was and died before repairing it.
        if (LoadUserInfoFromFile(true)) SaveUserInfoDic(userDicCache);
    }

    if (!save.Exists(collectionName)) {
        collectDicCache = legacy.Collection();
        AlignCollection(collectDicCache);
        for (auto& [ct, list] : collectDicCache)
            if (!list.empty()) save.StageValue(collectionName + "?tag=" + CollectionTag(ct), list);
        save.Commit(collectionName);
        env.ToCloud("Collection", RecordJson::CollectionToJson(collectDicCache));
    } else if (LoadCollectionFromFile()) {
        SaveCollectionDic(collectDicCache);
    }

    if (!save.Exists(adinfoName)) {
        adVideoCache = legacy.Counters();
        SaveAdVideoInfo(adVideoCache);
    } else {
        LoadAdVideoInfoFromFile();
    }

    // Last, so that an interrupted migration runs again and picks up what it had written.
    if (!save.Save(migrateDoneName, true))
        Log::Info("[QZ] migrateDone not written; migrating again next start");
    watch.FlushWithFile();
}

bool NewPlayerPrefsManager::SplitSharedRecords(UserInfoDic& dic) const {
    auto en = dic.find(CountryType::English);
    auto ko = dic.find(CountryType::Korean);
    if (en == dic.end() || ko == dic.end() || !en->second || en->second != ko->second) return false;
    Log::Info("OMG!!!");
    const std::shared_ptr<UserInfo> shared = en->second;
    auto limited = [&](CountryType ct) {
        auto copy = std::make_shared<UserInfo>(*shared);
        if (env.stageCount) {
            int count = env.stageCount(ct);
            if (copy->lastSL.stageIdx >= count) copy->lastSL = StageLevel{count, 0};
        }
        return copy;
    };
    dic[CountryType::Korean] = std::make_shared<UserInfo>(*shared);
    dic[CountryType::English] = limited(CountryType::English);
    // Japanese takes the shared values only when it was part of the sharing; its own record is its own
    // progress and stays.
    auto ja = dic.find(CountryType::Japanese);
    if (ja == dic.end() || !ja->second || ja->second == shared)
        dic[CountryType::Japanese] = limited(CountryType::Japanese);
    for (CountryType ct : {CountryType::SimpleChniese, CountryType::TraditionalChniese}) {
        auto it = dic.find(ct);
        if (it == dic.end() || !it->second || it->second == shared) dic[ct] = std::make_shared<UserInfo>();
    }
    return true;
}

bool NewPlayerPrefsManager::RepairWrittenSharing() {
    if (!legacy.RecordsExist()) return false;
    const UserInfoDic& old = legacy.Records();
    auto en = old.find(CountryType::English);
    auto ko = old.find(CountryType::Korean);
    if (en == old.end() || ko == old.end() || !en->second || en->second != ko->second) return false;
    auto& liveEn = userDicCache[CountryType::English];
    auto& liveKo = userDicCache[CountryType::Korean];
    // Records already split differ (or split to the same values, which splitting again keeps).
    if (!liveEn || !liveKo || !(*liveEn == *liveKo)) return false;
    UserInfoDic shared = userDicCache;
    for (const auto& [ct, info] : old)
        if (info == en->second) shared[ct] = liveEn;
    if (!SplitSharedRecords(shared)) return false;
    userDicCache = std::move(shared);
    return true;
}

bool NewPlayerPrefsManager::SaveUserInfoDic(const UserInfoDic& dic) {
    if (&dic != &userDicCache) userDicCache = dic;
    for (auto& [ct, info] : userDicCache)
        if (info && IsContentLanguage(ct)) save.StageValue(userInfoName + "?tag=" + UserInfoTag(ct), *info);
    bool ok = save.Commit(userInfoName);
    env.ToCloud("UserInfo", RecordJson::UserInfoDicToJson(userDicCache));
    watch.FlushWithFile();
    return ok;
}

bool NewPlayerPrefsManager::SaveCollectionDic(const CollectionDic& dic) {
    if (&dic != &collectDicCache) {
        collectDicCache = dic;
        // A collection from elsewhere (the cloud, a backup) may come from another catalogue.
        AlignCollection(collectDicCache);
    }
    for (auto& [ct, list] : collectDicCache)
        if (!list.empty() && IsContentLanguage(ct))
            save.StageValue(collectionName + "?tag=" + CollectionTag(ct), list);
    bool ok = save.Commit(collectionName);
    env.ToCloud("Collection", RecordJson::CollectionToJson(collectDicCache));
    watch.FlushWithFile();
    return ok;
}

bool NewPlayerPrefsManager::SaveAdVideoInfo(const AdVideoInfo& info) {
    bool ok = save.Save(adinfoName, info);
    watch.CheckSaved();
    return ok;
}
