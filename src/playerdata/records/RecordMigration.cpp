#include "playerdata/records/RecordMigration.h"

#include "platform/log/Log.h"
#include "playerdata/records/RecordChecks.h"

RecordMigration::RecordMigration(SaveFacility& save, SaveWatch& watch, LegacyFiles& legacy,
                                 ProgressStore& progress, CollectionStore& collection,
                                 AdCounterStore& counters, const PlayerPrefsEnv& env)
    : save(save), watch(watch), legacy(legacy), progress(progress), collection(collection),
      counters(counters), env(env) {}

void RecordMigration::Run() {
    // The legacy files too, before the first write: one the system will not read throws here.
    if (!save.Exists(ProgressStore::kFile)) legacy.Records();
    if (!save.Exists(CollectionStore::kFile)) legacy.Collection();
    if (!save.Exists(AdCounterStore::kFile)) legacy.Counters();

    // A write the disk refuses stays unsaved; the watch below tells of it, and the flag is written after
    // it, so a start that finds no flag migrates again.
    if (!save.Exists(ProgressStore::kFile)) {
        UserInfoDic imported = legacy.Records();
        for (auto& [ct, info] : imported)
            if (info && !info->hintInfo) info->hintInfo = std::vector<int32_t>{};
        // Split before the first write: a start killed after it must not leave the sharing behind
        // as two equal records nobody repairs.
        SplitSharedRecords(imported);
        // Older progress past today's content becomes "all cleared" rather than failing the checks of
        // the next load.
        for (auto& [ct, info] : imported)
            if (info) info = std::make_shared<UserInfo>(RecordChecks::Fitted(*info, progress.StagesOf(ct)));
        progress.Import(std::move(imported));
    } else if (progress.Load([this](UserInfoDic& live) { return RepairWrittenSharing(live); })) {
        // An earlier start may have written the legacy sharing as it was and died before repairing it.
        progress.Save(progress.Records());
    }

    if (!save.Exists(CollectionStore::kFile))
        collection.Import(legacy.Collection());
    else if (collection.Load())
        collection.Save(collection.Collection());

    if (!save.Exists(AdCounterStore::kFile))
        counters.Import(legacy.Counters());
    else
        counters.Load([this] { return legacy.Counters(); });

    // Last, so that an interrupted migration runs again and picks up what it had written.
    if (!save.Save(kDoneFlag, true)) Log::Info("[QZ] migrateDone not written; migrating again next start");
    watch.FlushWithFile();
}

bool RecordMigration::SplitSharedRecords(UserInfoDic& dic) const {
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

bool RecordMigration::RepairWrittenSharing(UserInfoDic& live) {
    if (!legacy.RecordsExist()) return false;
    const UserInfoDic& old = legacy.Records();
    auto en = old.find(CountryType::English);
    auto ko = old.find(CountryType::Korean);
    if (en == old.end() || ko == old.end() || !en->second || en->second != ko->second) return false;
    auto& liveEn = live[CountryType::English];
    auto& liveKo = live[CountryType::Korean];
    // Records already split differ (or split to the same values, which splitting again keeps).
    if (!liveEn || !liveKo || !(*liveEn == *liveKo)) return false;
    UserInfoDic shared = live;
    for (const auto& [ct, info] : old)
        if (info == en->second) shared[ct] = liveEn;
    if (!SplitSharedRecords(shared)) return false;
    live = std::move(shared);
    return true;
}
