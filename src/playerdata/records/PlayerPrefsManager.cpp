/*
 * Gives the game one entry point to the player's data and passes nearly every call straight to the
 * store that keeps it, so the rules for a value live in that store. The constructor does the
 * start-up work, and the getters rely on it having finished. The methods with logic of their own
 * combine several stores: a solved daily goes to the daily records and the play log, and a
 * replaced collection also resets the paid lists. Time comes from the shared environment, so a
 * clock set there also moves the dates written to the log.
 */
#include "playerdata/records/PlayerPrefsManager.h"

#include "platform/log/Log.h"

// The initialisers say this->env because the parameter of the same name has been moved from by
// then. Members are built in the order the header declares them, whatever the order here:
// baseFilePath and env come first because later members take them, and folder precedes watch,
// settingsStore and newPrefsMgr, which are given its stores. Moving a declaration in the header
// can hand a constructor an object that is not built yet.
PlayerPrefsManager::PlayerPrefsManager(FileSystem& fs, std::string dataDir, const Settings& settings,
                                       PlayerPrefsEnv env)
    : baseFilePath(std::move(dataDir)), env(std::move(env)), folder(fs, baseFilePath, settings, this->env),
      watch(folder.Save(), folder.Prefs(), this->env), legacy(fs, baseFilePath, this->env),
      settingsStore(folder.Secure(), watch, this->env), newPrefsMgr(legacy, folder.Save(), watch, this->env),
      reminders(this->env), playLog(fs, baseFilePath) {
    // Must come before legacy.Forget(), since both the migration and the counters' load may draw
    // on the legacy data. A StorageError thrown here is not caught, so the construction fails and
    // no half-started store exists.
    newPrefsMgr.Start();
    // Cannot fail the start: a log file that does not read is logged and taken as empty.
    playLog.Load();
    // No later start-up step reads the legacy files again.
    legacy.Forget();
}

PlayerPrefsManager::~PlayerPrefsManager() = default;

DateTime PlayerPrefsManager::Now() const { return env.Now(); }

// Takes the date from local time and discards the time of day, so 23:59 and 00:01 two minutes
// later give different days.
CalendarDate PlayerPrefsManager::Today() const {
    int y, mo, d, h, mi, sec;
    int64_t ticks;
    env.Now().ToCivil(y, mo, d, h, mi, sec, ticks);
    return CalendarDate{y, mo, d};
}

bool PlayerPrefsManager::RecordDailySolve(int seconds, int hints, int words) {
    // Read once, so the daily record and the log line carry the same date even if midnight passes
    // between the two writes.
    const CalendarDate today = Today();
    const CountryType ct = env.Current();
    bool ok = Daily().AddSolve(ct, DailySolve{today.ToString(), seconds, hints});
    PlayLogEntry e;
    e.date = today;
    e.language = ct;
    e.kind = PlayLogEntry::Kind::Daily;
    e.hints = hints;
    e.seconds = seconds;
    e.words = words;
    // Append stands left of && so that the line is logged even when the daily record failed; with
    // the operands swapped, a false ok would skip it. A day solved twice keeps its first solve in
    // the records but gets a second log line.
    return playLog.Append(e) && ok;
}

// The kind stays at its default, Level. The numbers must not be negative: PlayLog::Append would
// still write the line, but Parse rejects it at the next load and the clear is lost.
bool PlayerPrefsManager::RecordLevelClear(StageLevel level, int seconds, int hints, int words) {
    PlayLogEntry e;
    e.date = Today();
    e.language = env.Current();
    e.stage = level.stageIdx;
    e.level = level.levelIdx;
    e.hints = hints;
    e.seconds = seconds;
    e.words = words;
    return playLog.Append(e);
}

// ---- records ----

UserInfoDic& PlayerPrefsManager::GetUserInfoDic() { return newPrefsMgr.Progress().Records(); }

std::shared_ptr<UserInfo> PlayerPrefsManager::GetUserInfoByCurrCountry() {
    return newPrefsMgr.Progress().GetUserInfoByCurrCountry();
}

int PlayerPrefsManager::GetCoin() { return newPrefsMgr.Progress().GetCoin(); }

bool PlayerPrefsManager::SetCoin(int coin) { return newPrefsMgr.Progress().SetCoin(coin); }

StageLevel PlayerPrefsManager::GetLastStageLevel() { return newPrefsMgr.Progress().GetLastStageLevel(); }

bool PlayerPrefsManager::SetLastStageLevel(int lastStage, int lastLevel) {
    return newPrefsMgr.Progress().SetLastStageLevel(lastStage, lastLevel);
}

// Returns a copy, so changing the vector leaves the record as it was; use SetHint to change a
// counter.
std::vector<int32_t> PlayerPrefsManager::GetHint() { return newPrefsMgr.Progress().GetHint(); }

bool PlayerPrefsManager::SetHint(int ansCnt, int idx, int add) {
    return newPrefsMgr.Progress().SetHint(ansCnt, idx, add);
}

bool PlayerPrefsManager::ClearHint() { return newPrefsMgr.Progress().ClearHint(); }

bool PlayerPrefsManager::GetAllClear() { return newPrefsMgr.Progress().GetAllClear(); }

bool PlayerPrefsManager::SetAllClear(bool isAllClear) {
    return newPrefsMgr.Progress().SetAllClear(isAllClear);
}

bool PlayerPrefsManager::SaveUserInfo(const UserInfoDic& saveDic) {
    return newPrefsMgr.Progress().Save(saveDic);
}

// Save receives a reference to the very dictionary it already holds, so it must cope with being
// given its own records.
bool PlayerPrefsManager::SaveUserInfoToCloud() { return SaveUserInfo(GetUserInfoDic()); }

// ---- collection ----

CollectionDic& PlayerPrefsManager::GetCollectingDic() { return newPrefsMgr.Collection().Collection(); }

std::vector<Category>& PlayerPrefsManager::GetCollecting() {
    return newPrefsMgr.Collection().GetCollecting();
}

bool PlayerPrefsManager::IsAlreadyWord(const std::string& word) {
    return newPrefsMgr.Collection().IsAlreadyWord(word);
}

bool PlayerPrefsManager::SetCollecting(const std::string& newWord) {
    return newPrefsMgr.Collection().SetCollecting(newWord);
}

int PlayerPrefsManager::GetCollectingDoneIdx(const std::string& word) {
    return newPrefsMgr.Collection().GetCollectingDoneIdx(word);
}

bool PlayerPrefsManager::SaveColletingDic(const CollectionDic& newColl) {
    // A collection from elsewhere (the cloud, a backup) comes with coins that already hold its rewards:
    // its paid lists are made anew from what it has complete, so nothing is paid twice.
    bool ok = newPrefsMgr.Progress().DropPaidCategories();
    // Save runs even when dropping the paid lists failed. With ok false and a successful save the
    // result is false, although the new collection was saved.
    return newPrefsMgr.Collection().Save(newColl) && ok;
}

// ---- counters ----

AdVideoInfo& PlayerPrefsManager::GetAdVideoInfo() { return newPrefsMgr.Counters().Counters(); }

bool PlayerPrefsManager::SetAdVideoInfo(const AdVideoInfo& adInfo) {
    bool ok = newPrefsMgr.Counters().Save(adInfo);
    // Flushed whether or not the counters were saved; the returned value tells only about the
    // counters file.
    watch.FlushPrefs();
    return ok;
}

// Only builds the record; nothing is stored until the caller passes it to SetAdVideoInfo.
AdVideoInfo PlayerPrefsManager::InitAdVideoInfo() { return AdVideoInfo::Fresh(env.Now(), 24); }

// ---- settings ----

int PlayerPrefsManager::GetTutorialStep() { return settingsStore.GetTutorialStep(); }

void PlayerPrefsManager::SetTutorialStep(int tutoStep, bool isSaveWithCloud) {
    settingsStore.SetTutorialStep(tutoStep, isSaveWithCloud);
}

bool PlayerPrefsManager::GetSoundSetting() { return settingsStore.GetSoundSetting(); }

void PlayerPrefsManager::SetSoundSetting(bool isOn, bool isSaveWithCloud) {
    settingsStore.SetSoundSetting(isOn, isSaveWithCloud);
}

CountryType PlayerPrefsManager::GetCountryType() { return settingsStore.GetCountryType(); }

// Does not touch env: RecordDailySolve and RecordLevelClear take their language from
// env.Current(), which asks the currentCountry callback.
void PlayerPrefsManager::SetCountryType(CountryType ct, bool isSaveWithCloud) {
    settingsStore.SetCountryType(ct, isSaveWithCloud);
}

int PlayerPrefsManager::GetVisitedSelectLevel() { return settingsStore.GetVisitedSelectLevel(); }

void PlayerPrefsManager::AddVisitedSelectLevel(int add, bool isSaveWithCloud) {
    settingsStore.AddVisitedSelectLevel(add, isSaveWithCloud);
}

void PlayerPrefsManager::SetVisitedSelectLevel(int set, bool isSaveWithCloud) {
    settingsStore.SetVisitedSelectLevel(set, isSaveWithCloud);
}

bool PlayerPrefsManager::GetCanKoreanSpecialTuto() { return settingsStore.GetCanKoreanSpecialTuto(); }

void PlayerPrefsManager::SetCanKoreanSpecialTuto(bool isDone, bool isSaveWithCloud) {
    settingsStore.SetCanKoreanSpecialTuto(isDone, isSaveWithCloud);
}

bool PlayerPrefsManager::GetCanChineseSpecialTuto() { return settingsStore.GetCanChineseSpecialTuto(); }

void PlayerPrefsManager::SetCanChineseSpecialTuto(bool isDone, bool isSaveWithCloud) {
    settingsStore.SetCanChineseSpecialTuto(isDone, isSaveWithCloud);
}

DateTime PlayerPrefsManager::GetCoinAdDateTime() { return settingsStore.GetCoinAdDateTime(); }

void PlayerPrefsManager::SetCoinAdDateTime(const DateTime& dateTime) {
    settingsStore.SetCoinAdDateTime(dateTime);
}

const UserMiscInfo& PlayerPrefsManager::GetUserMiscInfo() const { return settingsStore.GetUserMiscInfo(); }

void PlayerPrefsManager::SetUserMiscInfo(const UserMiscInfo& info) { settingsStore.SetUserMiscInfo(info); }

// ---- saving ----

void PlayerPrefsManager::CheckSaved() { watch.CheckSaved(); }

bool PlayerPrefsManager::HasUnsaved() const { return watch.HasUnsaved(); }

bool PlayerPrefsManager::RetryUnsaved() { return watch.RetryUnsaved(); }

std::string PlayerPrefsManager::SaveFailReason(int err) { return SaveWatch::SaveFailReason(err); }

std::string PlayerPrefsManager::UnsavedReason() const { return watch.UnsavedReason(); }

// ---- maintenance and lifecycle ----

void PlayerPrefsManager::DeleteAllData() {
    legacy.Delete();
    // A failure is only logged, so the caller does not learn of it.
    if (!Prefs().DeleteAll()) Log::Info("[QZ] preferences not cleared on disk");
}

void PlayerPrefsManager::OnApplicationFocus(bool hasFocus) { reminders.OnApplicationFocus(hasFocus); }

void PlayerPrefsManager::OnApplicationQuit() { reminders.OnApplicationQuit(); }

// ---- used while starting ----

UserInfoDic& PlayerPrefsManager::GetLegacyUserInfoDic() { return legacy.Records(); }

CollectionDic& PlayerPrefsManager::GetLegacyCollectingDic() { return legacy.Collection(); }

bool PlayerPrefsManager::LegacyRecordsExist() { return legacy.RecordsExist(); }

AdVideoInfo PlayerPrefsManager::GetLegacyAdVideoInfo() { return legacy.Counters(); }

// Collects the problems in a fixed order: save files, preferences, then legacy files. IsMigrated
// tells how this start went and does not change later, so a run that has just migrated still
// includes the legacy files.
std::vector<JsonFileStore::Problem> PlayerPrefsManager::VerifyFiles() {
    std::vector<JsonFileStore::Problem> out;
    auto add = [&out](std::vector<JsonFileStore::Problem> found) {
        out.insert(out.end(), found.begin(), found.end());
    };
    for (const std::string& file :
         {newPrefsMgr.userInfoName, newPrefsMgr.collectionName, newPrefsMgr.adinfoName,
          newPrefsMgr.migrateDoneName, newPrefsMgr.dailyName})
        add(Save().Verify(file));
    // A play log with unusable lines still reads; the dump shows how many were dropped.
    add(Prefs().Verify());
    // The legacy files count only while a start would still read them.
    if (!newPrefsMgr.IsMigrated()) add(legacy.Problems());
    return out;
}

std::vector<std::string> PlayerPrefsManager::UnreadLegacyFiles() {
    // Also empty during the run that did the migration; the leftovers are listed from the next
    // start that takes the normal load.
    if (!newPrefsMgr.IsMigrated()) return {};
    return legacy.Present();
}
