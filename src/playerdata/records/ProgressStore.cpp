/*
 * Keeps one progress record per content language in memory and mirrors changes to the save file
 * and the cloud. A setter edits the current language's record in place and passes the whole map to
 * Save, which stages the tags, commits them together, sends the cloud text and flushes the
 * preferences. The map starts empty, so Load or Import has to fill it first; until then the
 * getters give zero or empty values and the setters return false. Load reports that records
 * changed but does not save them, which is left to its caller.
 */
#include "playerdata/records/ProgressStore.h"

#include <map>

#include "platform/log/Log.h"
#include "playerdata/records/RecordChecks.h"
#include "playerdata/records/RecordJson.h"
#include "playerdata/records/UnusableValue.h"

ProgressStore::ProgressStore(SaveFacility& save, SaveWatch& watch, const PlayerPrefsEnv& env)
    : save(save), watch(watch), env(env) {}

std::string ProgressStore::Tag(CountryType ct) { return CountryTypeName(ct); }

std::string ProgressStore::PaidTag(CountryType ct) {
    return std::string(CountryTypeName(ct)) + "collectingPaid";
}

UserInfoDic ProgressStore::Defaults() {
    UserInfoDic dic;
    for (CountryType ct : kContentLanguages)
        dic[ct] = std::make_shared<UserInfo>();
    return dic;
}

// The pointer shares the live record, so setters need no write back into the map. Using find keeps
// a language without a record from gaining an empty entry.
std::shared_ptr<UserInfo> ProgressStore::GetUserInfoByCurrCountry() {
    auto it = records.find(env.Current());
    if (it == records.end()) return nullptr;
    return it->second;
}

int ProgressStore::GetCoin() {
    auto u = GetUserInfoByCurrCountry();
    return u ? u->coin : 0;
}

bool ProgressStore::SetCoin(int coin) {
    auto u = GetUserInfoByCurrCountry();
    if (!u) return false;
    // Out-of-range amounts are clamped, not refused: -5 is stored as 0 and 200,000,000 as
    // 100,000,000.
    u->coin = RecordChecks::ClampCoin(coin);
    return Save(records);
}

StageLevel ProgressStore::GetLastStageLevel() {
    auto u = GetUserInfoByCurrCountry();
    return u ? u->lastSL : StageLevel{};
}

bool ProgressStore::SetLastStageLevel(int lastStage, int lastLevel) {
    auto u = GetUserInfoByCurrCountry();
    if (!u) return false;
    u->lastSL = StageLevel{lastStage, lastLevel};
    return Save(records);
}

std::vector<int32_t> ProgressStore::GetHint() {
    auto u = GetUserInfoByCurrCountry();
    return u && u->hintInfo ? *u->hintInfo : std::vector<int32_t>{};
}

bool ProgressStore::SetHint(int ansCnt, int idx, int add) {
    auto u = GetUserInfoByCurrCountry();
    if (!u) return false;
    // Work on a copy, so that a refused index leaves the record without the counters created
    // below.
    std::vector<int32_t> hints = u->hintInfo ? *u->hintInfo : std::vector<int32_t>{};
    // ansCnt matters only while there are no counters: with three stored, an ansCnt of 5 still
    // leaves three.
    if (hints.empty()) hints.assign(ansCnt > 0 ? ansCnt : 0, 0);
    if (idx < 0 || static_cast<size_t>(idx) >= hints.size()) {
        Log::Info("[QZ] SetHint index " + std::to_string(idx) + " outside " + std::to_string(hints.size()) +
                  " answers; nothing stored");
        return false;
    }
    hints[idx] += add;
    u->hintInfo = std::move(hints);
    return Save(records);
}

bool ProgressStore::ClearHint() {
    auto u = GetUserInfoByCurrCountry();
    if (!u) return false;
    // The emptied list lets the next SetHint size the counters afresh from its ansCnt.
    u->hintInfo = std::vector<int32_t>{};
    return Save(records);
}

bool ProgressStore::GetAllClear() {
    auto u = GetUserInfoByCurrCountry();
    return u && u->isAllClear;
}

bool ProgressStore::SetAllClear(bool isAllClear) {
    auto u = GetUserInfoByCurrCountry();
    if (!u) return false;
    u->isAllClear = isAllClear;
    return Save(records);
}

void ProgressStore::ToCloud() const { env.ToCloud("UserInfo", RecordJson::UserInfoDicToJson(records)); }

bool ProgressStore::Save(const UserInfoDic& dic) {
    // The setters pass the live map itself, which needs no copy. Another map is copied by pointer,
    // so both then share the same record objects.
    if (&dic != &records) records = dic;
    for (auto& [ct, info] : records)
        if (info && IsContentLanguage(ct)) save.StageValue(kFile + "?tag=" + Tag(ct), *info);
    bool ok = save.Commit(kFile);
    // Runs even after a failed commit; the returned value speaks for the file alone.
    ToCloud();
    watch.FlushWithFile();
    return ok;
}

bool ProgressStore::DropPaidCategories() {
    for (CountryType ct : kContentLanguages)
        save.StageRemoval(kFile + "?tag=" + PaidTag(ct));
    return save.Commit(kFile);
}

int64_t ProgressStore::StagesOf(CountryType ct) const {
    // With no callback, or a count of 0, the limit is 10,000, so a stored stage 37 stands; a known
    // count of 30 would reject it.
    int stages = env.stageCount ? env.stageCount(ct) : 0;
    // No content known for the language: its progress cannot be judged, so it stands.
    return stages > 0 ? stages : RecordChecks::kMaxLevel;
}

bool ProgressStore::Load(const std::function<bool(UserInfoDic&)>& repairWritten) {
    const bool migrating = static_cast<bool>(repairWritten);
    bool usedDefault = false;
    std::map<CountryType, std::string> damaged;
    UserInfoDic dic;
    for (CountryType ct : kContentLanguages) {
        std::string id = kFile + "?tag=" + Tag(ct);
        // Tells a missing tag from an unreadable one: both get a default, but only the unreadable
        // one is kept aside.
        bool there = save.Exists(id);
        std::optional<UserInfo> rec = there ? save.Load<UserInfo>(id) : std::nullopt;
        if (!rec) {
            if (there) damaged[ct] = "not a record";
            usedDefault = true;
            rec = UserInfo{};
        }
        dic[ct] = std::make_shared<UserInfo>(std::move(*rec));
    }
    records = std::move(dic);
    // Before the range checks: the sharing an interrupted migration wrote may point past the content.
    if (migrating && repairWritten(records)) usedDefault = true;
    for (CountryType ct : kContentLanguages) {
        // This record is already a default, and its first reason must not be overwritten.
        if (damaged.count(ct)) continue;
        std::string why = RecordChecks::Problem(*records[ct], StagesOf(ct));
        if (why.empty()) continue;
        if (migrating) {
            // Still part of a migration: legacy progress past today's content is fitted, as the migration
            // fits it before its first write.
            Log::Info("[QZ] " + Tag(ct) + " record fitted to the content (" + why + ")");
            // With 30 stages, a legacy (35, 4) becomes (30, 0) and keeps its coins.
            records[ct] = std::make_shared<UserInfo>(RecordChecks::Fitted(*records[ct], StagesOf(ct)));
            usedDefault = true;
            continue;
        }
        damaged[ct] = why;
        records[ct] = std::make_shared<UserInfo>();
        usedDefault = true;
    }
    // Load itself has staged nothing up to here, so the old values are set aside before the
    // caller's Save replaces them.
    for (const auto& [ct, why] : damaged)
        UnusableValue::KeepAside(save, kFile, Tag(ct), why);
    return usedDefault;
}

bool ProgressStore::Import(UserInfoDic dic) {
    records = std::move(dic);
    for (auto& [ct, info] : records)
        save.StageValue(kFile + "?tag=" + Tag(ct), *info);
    bool ok = save.Commit(kFile);
    ToCloud();
    return ok;
}
