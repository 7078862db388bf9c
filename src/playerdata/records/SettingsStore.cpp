/*
 * Keeps a small set of player settings in SecurePrefs, with a UserMiscInfo mirror beside them. The
 * constructor fills the mirror; afterwards the single getters read the preferences directly, while
 * the mirror serves cloud copies and whole-record reads. The setters of mirrored settings follow
 * one order: store, flush through the watch, update the mirror, then hand it to the cloud if
 * asked. The coin-ad time stands apart, neither mirrored nor sent.
 */
#include "playerdata/records/SettingsStore.h"

#include "playerdata/records/CultureDateTime.h"
#include "playerdata/records/RecordJson.h"

namespace {
// These strings are the stored keys, odd spellings included; changing one would make values
// already saved read as their defaults.
const std::string kTutorial = "Tutorial";
const std::string kSound = "Sound";
const std::string kCountryType = "CountryType";
const std::string kVisited = "canShowCoinAdPopup";
const std::string kKoreanTuto = "KoreanSpecialTuto";
const std::string kChineseTuto = "ChineseSpectialTuto";
const std::string kCoinAdTime = "coinAdTime";
} // namespace

SettingsStore::SettingsStore(SecurePrefs& secure, SaveWatch& watch, const PlayerPrefsEnv& env)
    : secure(secure), watch(watch), env(env) {
    mirror.tutoStep = secure.GetInt(kTutorial, 0);
    mirror.sound = secure.GetInt(kSound, 1) == 1;
    mirror.countryType = static_cast<CountryType>(secure.GetInt(kCountryType, 0));
    mirror.visitedSelectLevel = secure.GetInt(kVisited, 0);
    // The preference and the mirror hold opposite senses: a stored 1 means the tutorial may still
    // be shown, while true in the mirror means it is done. With nothing stored, the default 1
    // gives false, not done.
    mirror.koreanSpecialTuto = secure.GetInt(kKoreanTuto, 1) != 1;
    mirror.chineseSpecialTuto = secure.GetInt(kChineseTuto, 1) != 1;
}

void SettingsStore::MiscToCloud(bool isSaveWithCloud) {
    // The JSON is built from the mirror, so a setter must update its field before calling this.
    if (isSaveWithCloud) env.ToCloud("UserMiscInfo", RecordJson::UserMiscInfoToJson(mirror));
}

int SettingsStore::GetTutorialStep() { return secure.GetInt(kTutorial, 0); }

void SettingsStore::SetTutorialStep(int tutoStep, bool isSaveWithCloud) {
    secure.SetInt(kTutorial, tutoStep);
    watch.FlushPrefs();
    mirror.tutoStep = tutoStep;
    MiscToCloud(isSaveWithCloud);
}

bool SettingsStore::GetSoundSetting() { return secure.GetInt(kSound, 1) == 1; }

void SettingsStore::SetSoundSetting(bool isOn, bool isSaveWithCloud) {
    secure.SetInt(kSound, isOn ? 1 : 0);
    watch.FlushPrefs();
    mirror.sound = isOn;
    MiscToCloud(isSaveWithCloud);
}

CountryType SettingsStore::GetCountryType() {
    return static_cast<CountryType>(secure.GetInt(kCountryType, 0));
}

void SettingsStore::SetCountryType(CountryType ct, bool isSaveWithCloud) {
    secure.SetInt(kCountryType, static_cast<int>(ct));
    watch.FlushPrefs();
    mirror.countryType = ct;
    MiscToCloud(isSaveWithCloud);
}

int SettingsStore::GetVisitedSelectLevel() { return secure.GetInt(kVisited, 0); }

void SettingsStore::AddVisitedSelectLevel(int add, bool isSaveWithCloud) {
    SetVisitedSelectLevel(GetVisitedSelectLevel() + add, isSaveWithCloud);
}

void SettingsStore::SetVisitedSelectLevel(int set, bool isSaveWithCloud) {
    secure.SetInt(kVisited, set);
    watch.FlushPrefs();
    mirror.visitedSelectLevel = set;
    MiscToCloud(isSaveWithCloud);
}

bool SettingsStore::GetCanKoreanSpecialTuto() { return secure.GetInt(kKoreanTuto, 1) == 1; }

void SettingsStore::SetCanKoreanSpecialTuto(bool isDone, bool isSaveWithCloud) {
    // Stored inverted: isDone true writes 0, and GetCanKoreanSpecialTuto then returns false.
    secure.SetInt(kKoreanTuto, isDone ? 0 : 1);
    watch.FlushPrefs();
    mirror.koreanSpecialTuto = isDone;
    MiscToCloud(isSaveWithCloud);
}

bool SettingsStore::GetCanChineseSpecialTuto() { return secure.GetInt(kChineseTuto, 1) == 1; }

void SettingsStore::SetCanChineseSpecialTuto(bool isDone, bool isSaveWithCloud) {
    secure.SetInt(kChineseTuto, isDone ? 0 : 1);
    watch.FlushPrefs();
    mirror.chineseSpecialTuto = isDone;
    MiscToCloud(isSaveWithCloud);
}

DateTime SettingsStore::GetCoinAdDateTime() {
    std::string text = secure.GetString(kCoinAdTime, "");
    if (text.empty()) return env.Now();
    if (auto iso = DateTime::ParseIso8601(text)) return *iso;
    // Older versions wrote the phone culture's own form; that breaks when the phone's language changes,
    // so it is only a fallback.
    if (auto old = CultureDateTime::ParseGeneral(text, env.Culture())) return *old;
    // Text that neither form can read counts as now, like a missing value; nothing is written
    // back.
    return env.Now();
}

void SettingsStore::SetCoinAdDateTime(const DateTime& dateTime) {
    DateTime local = dateTime;
    // Only the kind changes; the clock reading stays as given.
    if (local.kind == DateTimeKind::Unspecified) local.kind = DateTimeKind::Local;
    secure.SetString(kCoinAdTime, local.ToIso8601());
    watch.FlushPrefs();
}

void SettingsStore::SetUserMiscInfo(const UserMiscInfo& info) {
    mirror = info;
    SetTutorialStep(info.tutoStep, false);
    SetSoundSetting(info.sound, false);
    SetCountryType(info.countryType, false);
    SetCanKoreanSpecialTuto(info.koreanSpecialTuto, false);
    SetCanChineseSpecialTuto(info.chineseSpecialTuto, false);
    // Only this last setter asks for the cloud copy, so one copy goes out with all six settings in
    // place; a setter added after it would be left out.
    SetVisitedSelectLevel(info.visitedSelectLevel, true);
}
