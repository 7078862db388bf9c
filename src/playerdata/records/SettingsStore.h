#pragma once
#include "platform/storage/DateTime.h"
#include "platform/storage/SecurePrefs.h"
#include "playerdata/records/PlayerPrefsEnv.h"
#include "playerdata/records/SaveWatch.h"
#include "playerdata/records/UserMiscInfo.h"

// The per-installation settings, kept in the tamper-evident preferences and mirrored in a UserMiscInfo;
// every change is flushed at once. `isSaveWithCloud` hands the cloud a copy of the mirror.
class SettingsStore {
public:
    // Reads the mirror from `secure`; flushes through `watch`; cloud, clock and culture come from `env`.
    SettingsStore(SecurePrefs& secure, SaveWatch& watch, const PlayerPrefsEnv& env);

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
    const UserMiscInfo& GetUserMiscInfo() const { return mirror; }
    // Applies a settings record (cloud recovery) through the setters.
    void SetUserMiscInfo(const UserMiscInfo& info);

private:
    void MiscToCloud(bool isSaveWithCloud);

    SecurePrefs& secure;
    SaveWatch& watch;
    const PlayerPrefsEnv& env;
    UserMiscInfo mirror;
};
