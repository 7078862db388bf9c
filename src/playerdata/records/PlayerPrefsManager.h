#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/FileSystem.h"
#include "platform/storage/PlainPrefs.h"
#include "platform/storage/SaveFacility.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/storage/Settings.h"
#include "playerdata/records/DataFolder.h"
#include "playerdata/records/LegacyFiles.h"
#include "playerdata/records/NewPlayerPrefsManager.h"
#include "playerdata/records/PlayLog.h"
#include "playerdata/records/PlayerPrefsEnv.h"
#include "playerdata/records/ReminderHook.h"
#include "playerdata/records/SaveWatch.h"
#include "playerdata/records/SettingsStore.h"
#include "playerdata/records/UserMiscInfo.h"

// The local player store: every read and write of player data, for the current content language, passed
// on to the store that keeps it. Records, collection and counters live in files (NewPlayerPrefsManager's
// stores), settings in the tamper-evident preferences (SettingsStore); every change is written at once.
// Constructing it runs the whole start-up (load or migration, then the shared-record repair).
class PlayerPrefsManager {
public:
    // Starts the store on the data folder `dataDir`; secret keys come from `settings`.
    PlayerPrefsManager(FileSystem& fs, std::string dataDir, const Settings& settings, PlayerPrefsEnv env);
    ~PlayerPrefsManager();
    PlayerPrefsManager(const PlayerPrefsManager&) = delete;
    PlayerPrefsManager& operator=(const PlayerPrefsManager&) = delete;

    // ---- records of the current language; setters return false when the file write failed ----
    // The live records.
    UserInfoDic& GetUserInfoDic();
    // The record of the current language; nullptr when that language has none.
    std::shared_ptr<UserInfo> GetUserInfoByCurrCountry();
    // Coins of the current language.
    int GetCoin();
    // Sets the current language's coins and saves the records.
    bool SetCoin(int coin);
    // The challenging level of the current language.
    StageLevel GetLastStageLevel();
    // Sets the challenging level and saves the records.
    bool SetLastStageLevel(int lastStage, int lastLevel);
    // The hint counters of the current language (empty when none).
    std::vector<int32_t> GetHint();
    // Adds `add` to counter `idx`, creating `ansCnt` zero counters first when there are none; saves.
    // An `idx` outside the counters is a caller error: logged, nothing changed.
    bool SetHint(int ansCnt, int idx, int add);
    // Empties the hint counters and saves.
    bool ClearHint();
    // The all-clear mark of the current language.
    bool GetAllClear();
    // Sets the all-clear mark and saves.
    bool SetAllClear(bool isAllClear);
    // Makes `saveDic` the live records and saves them.
    bool SaveUserInfo(const UserInfoDic& saveDic);
    // Saves the live records again (files and cloud copy).
    bool SaveUserInfoToCloud();

    // ---- collection ----
    // The whole collection.
    CollectionDic& GetCollectingDic();
    // The current language's collected categories.
    std::vector<Category>& GetCollecting();
    // True when a category of the current language already holds exactly `word`.
    bool IsAlreadyWord(const std::string& word);
    // Appends `newWord` to its catalogue category and saves the collection (saved even when not found).
    bool SetCollecting(const std::string& newWord);
    // The index of the category `word` has just completed, or 99.
    int GetCollectingDoneIdx(const std::string& word);
    // Makes `newColl` the live collection and saves it.
    bool SaveColletingDic(const CollectionDic& newColl);

    // ---- rewarded-video counters ----
    // The live counters (callers change them in place and pass them back to SetAdVideoInfo).
    AdVideoInfo& GetAdVideoInfo();
    // Writes the counters file and flushes the preferences.
    bool SetAdVideoInfo(const AdVideoInfo& adInfo);
    // A fresh default counters record.
    AdVideoInfo InitAdVideoInfo();

    // ---- settings (tamper-evident preferences); `isSaveWithCloud` hands the cloud a copy ----
    // "Tutorial".
    int GetTutorialStep();
    // Stores "Tutorial".
    void SetTutorialStep(int tutoStep, bool isSaveWithCloud);
    // "Sound": on only when the stored value is 1.
    bool GetSoundSetting();
    // Stores 1 for on, 0 for off.
    void SetSoundSetting(bool isOn, bool isSaveWithCloud);
    // "CountryType" (None when nothing is stored).
    CountryType GetCountryType();
    // Stores the chosen content language.
    void SetCountryType(CountryType ct, bool isSaveWithCloud);
    // "canShowCoinAdPopup", the level-selection visit counter.
    int GetVisitedSelectLevel();
    // Stores the counter plus `add`.
    void AddVisitedSelectLevel(int add, bool isSaveWithCloud);
    // Stores `set` as the counter.
    void SetVisitedSelectLevel(int set, bool isSaveWithCloud);
    // True while the Korean special tutorial may still be shown.
    bool GetCanKoreanSpecialTuto();
    // Marks the Korean special tutorial shown (`isDone`) or due again.
    void SetCanKoreanSpecialTuto(bool isDone, bool isSaveWithCloud);
    // True while the Chinese special tutorial may still be shown.
    bool GetCanChineseSpecialTuto();
    // Marks the Chinese special tutorial shown (`isDone`) or due again.
    void SetCanChineseSpecialTuto(bool isDone, bool isSaveWithCloud);
    // "coinAdTime": ISO 8601 first, then the culture's own form of older versions, else now.
    DateTime GetCoinAdDateTime();
    // Stores "coinAdTime" as ISO 8601 with the local offset (no cloud copy).
    void SetCoinAdDateTime(const DateTime& dateTime);
    // The settings record mirrored from the preferences.
    const UserMiscInfo& GetUserMiscInfo() const;
    // Applies a settings record (cloud recovery) through the setters.
    void SetUserMiscInfo(const UserMiscInfo& newUserMiscInfo);

    // ---- daily records and play log ----
    // The daily records of every content language.
    DailyStore& Daily() { return newPrefsMgr.Daily(); }
    // The play log.
    PlayLog& Plays() { return playLog; }
    // The player's local date by the store's clock.
    CalendarDate Today() const;
    // Stores the current language's daily of today as solved (a day solved before keeps its first solve)
    // and logs it; false when either write failed.
    bool RecordDailySolve(int seconds, int hints, int words);
    // Logs a cleared level of the current language on today's date; false when the line was not written.
    bool RecordLevelClear(StageLevel level, int seconds, int hints, int words);

    // ---- saving ----
    // After every write: retries what the disk refused before, and tells the player once (SaveFailed)
    // when data is held only in memory; told again only after all of it reached the disk meanwhile.
    void CheckSaved();
    // True while data that never reached the disk is held in memory.
    bool HasUnsaved() const;
    // Writes everything still unsaved; true when nothing is left (the last chance when quitting).
    bool RetryUnsaved();
    // The plain words for why a write failed, from its error code.
    static std::string SaveFailReason(int err);
    // The plain words for why the data held in memory is not on disk (the last failed write's reason).
    std::string UnsavedReason() const;

    // ---- maintenance and lifecycle ----
    // Deletes the legacy files and every preference key; the save files stay.
    void DeleteAllData();
    // Focus lost: reminders scheduled; focus regained: pending reminders cancelled.
    void OnApplicationFocus(bool hasFocus);
    // Quitting: reminders scheduled.
    void OnApplicationQuit();

    // ---- used while starting ----
    // The legacy records (read once per start; compensation records when the file is unreadable).
    UserInfoDic& GetLegacyUserInfoDic();
    // The legacy collection (read once per start; defaults when missing or unreadable).
    CollectionDic& GetLegacyCollectingDic();
    // True when the legacy records file is there.
    bool LegacyRecordsExist();
    // The legacy counters, read anew (fresh defaults when missing or unreadable).
    AdVideoInfo GetLegacyAdVideoInfo();

    // Every file of the data folder that does not read (save files and their backups, preferences, and
    // the legacy files while a start would still read them): its name and why. Reads only; the repairs stay
    // with the start-up.
    std::vector<JsonFileStore::Problem> VerifyFiles();
    // The legacy files left in the data folder once the store is migrated: no start reads them again.
    std::vector<std::string> UnreadLegacyFiles();

    // The file-kept data.
    NewPlayerPrefsManager& NewPrefs() { return newPrefsMgr; }
    // The plain preference store (cloud login flag, flushing).
    PlainPrefs& Prefs() { return folder.Prefs(); }
    // The tamper-evident preference store.
    SecurePrefs& Secure() { return folder.Secure(); }
    // The save facility.
    SaveFacility& Save() { return folder.Save(); }
    // The file system the data folder is reached through.
    FileSystem& Files() { return folder.Files(); }

    // The data folder.
    std::string baseFilePath;

    // The store's clock: the local wall clock unless one was set (a test's scripted day).
    DateTime Now() const;
    // Sets that clock.
    void SetClock(std::function<DateTime()> now) { env.now = std::move(now); }

private:
    PlayerPrefsEnv env;
    DataFolder folder;
    SaveWatch watch;
    LegacyFiles legacy;
    SettingsStore settingsStore;
    NewPlayerPrefsManager newPrefsMgr;
    ReminderHook reminders;
    PlayLog playLog;
};
