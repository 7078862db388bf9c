#include "playerdata/records/PlayerPrefsManager.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "playerdata/records/CollectionAlign.h"
#include "playerdata/records/RecordChecks.h"
#include "playerdata/records/RecordJson.h"

namespace {
constexpr int kNoneIdx = 99;

// The catalogue category holding `word`, first in catalogue order; empty when none does.
std::string FindCategory(const std::vector<Category>& catalogue, const std::string& word) {
    for (const Category& c : catalogue)
        for (const std::string& w : c.elementList)
            if (w == word) return c.name;
    return {};
}

} // namespace

PlayerPrefsManager::PlayerPrefsManager(FileSystem& fs, std::string dataDir, const Settings& settings,
                                       PlayerPrefsEnv env)
    : baseFilePath(std::move(dataDir)), env(std::move(env)),
      folder(std::make_unique<DataFolder>(fs, baseFilePath, settings, this->env)),
      watch(std::make_unique<SaveWatch>(folder->Save(), folder->Prefs(), this->env)),
      legacy(std::make_unique<LegacyFiles>(fs, baseFilePath, this->env)),
      settingsStore(std::make_unique<SettingsStore>(folder->Secure(), *watch, this->env)),
      reminders(this->env) {
    // Step 4.
    newPrefsMgr = std::make_unique<NewPlayerPrefsManager>(*legacy, folder->Save(), *watch, this->env);

    // Step 6: load or migrate.
    newPrefsMgr->InitNewPlayerPrefsManager();
    legacy->Forget();

    // Step 7: records that an earlier version left sharing one object.
    // The migration splits them before writing; this stays for records handed in any other way.
    if (newPrefsMgr->SplitSharedRecords(newPrefsMgr->userDicCache))
        newPrefsMgr->SaveUserInfoDic(newPrefsMgr->userDicCache);
}

PlayerPrefsManager::~PlayerPrefsManager() = default;

DateTime PlayerPrefsManager::Now() const { return env.Now(); }

bool PlayerPrefsManager::LegacyRecordsExist() { return legacy->RecordsExist(); }

std::vector<std::string> PlayerPrefsManager::UnreadLegacyFiles() {
    if (!newPrefsMgr->IsMigrated()) return {};
    return legacy->Present();
}

// ---- legacy data ----

UserInfoDic& PlayerPrefsManager::GetLegacyUserInfoDic() { return legacy->Records(); }

CollectionDic& PlayerPrefsManager::GetLegacyCollectingDic() { return legacy->Collection(); }

AdVideoInfo PlayerPrefsManager::GetLegacyAdVideoInfo() { return legacy->Counters(); }

std::vector<JsonFileStore::Problem> PlayerPrefsManager::VerifyFiles() {
    std::vector<JsonFileStore::Problem> out;
    auto add = [&out](std::vector<JsonFileStore::Problem> found) {
        out.insert(out.end(), found.begin(), found.end());
    };
    const NewPlayerPrefsManager& names = *newPrefsMgr;
    for (const std::string& file :
         {names.userInfoName, names.collectionName, names.adinfoName, names.migrateDoneName})
        add(Save().Verify(file));
    add(Prefs().Verify());
    // The legacy files count only while a start would still read them.
    if (!newPrefsMgr->IsMigrated()) add(legacy->Problems());
    return out;
}

// ---- records ----

UserInfoDic& PlayerPrefsManager::GetUserInfoDic() {
    if (!newPrefsMgr || !newPrefsMgr->isInit) return GetLegacyUserInfoDic();
    return newPrefsMgr->userDicCache;
}

std::shared_ptr<UserInfo> PlayerPrefsManager::GetUserInfoByCurrCountry() {
    auto& dic = GetUserInfoDic();
    auto it = dic.find(env.Current());
    if (it == dic.end()) return nullptr;
    return it->second;
}

int PlayerPrefsManager::GetCoin() {
    auto u = GetUserInfoByCurrCountry();
    return u ? u->coin : 0;
}

bool PlayerPrefsManager::SetCoin(int coin) {
    auto u = GetUserInfoByCurrCountry();
    if (!u) return false;
    u->coin = RecordChecks::ClampCoin(coin);
    return newPrefsMgr->SaveUserInfoDic(newPrefsMgr->userDicCache);
}

StageLevel PlayerPrefsManager::GetLastStageLevel() {
    auto u = GetUserInfoByCurrCountry();
    return u ? u->lastSL : StageLevel{};
}

bool PlayerPrefsManager::SetLastStageLevel(int lastStage, int lastLevel) {
    auto u = GetUserInfoByCurrCountry();
    if (!u) return false;
    u->lastSL = StageLevel{lastStage, lastLevel};
    return newPrefsMgr->SaveUserInfoDic(newPrefsMgr->userDicCache);
}

std::vector<int32_t> PlayerPrefsManager::GetHint() {
    auto u = GetUserInfoByCurrCountry();
    return u && u->hintInfo ? *u->hintInfo : std::vector<int32_t>{};
}

bool PlayerPrefsManager::SetHint(int ansCnt, int idx, int add) {
    auto u = GetUserInfoByCurrCountry();
    if (!u) return false;
    std::vector<int32_t> hints = u->hintInfo ? *u->hintInfo : std::vector<int32_t>{};
    if (hints.empty()) hints.assign(ansCnt > 0 ? ansCnt : 0, 0);
    if (idx < 0 || static_cast<size_t>(idx) >= hints.size()) {
        Log::Info("[QZ] SetHint index " + std::to_string(idx) + " outside " + std::to_string(hints.size()) +
                  " answers; nothing stored");
        return false;
    }
    hints[idx] += add;
    u->hintInfo = std::move(hints);
    return newPrefsMgr->SaveUserInfoDic(newPrefsMgr->userDicCache);
}

bool PlayerPrefsManager::ClearHint() {
    auto u = GetUserInfoByCurrCountry();
    if (!u) return false;
    u->hintInfo = std::vector<int32_t>{};
    return newPrefsMgr->SaveUserInfoDic(newPrefsMgr->userDicCache);
}

bool PlayerPrefsManager::GetAllClear() {
    auto u = GetUserInfoByCurrCountry();
    return u && u->isAllClear;
}

bool PlayerPrefsManager::SetAllClear(bool isAllClear) {
    auto u = GetUserInfoByCurrCountry();
    if (!u) return false;
    u->isAllClear = isAllClear;
    return newPrefsMgr->SaveUserInfoDic(newPrefsMgr->userDicCache);
}

bool PlayerPrefsManager::SaveUserInfo(const UserInfoDic& saveDic) {
    return newPrefsMgr->SaveUserInfoDic(saveDic);
}

bool PlayerPrefsManager::SaveUserInfoToCloud() { return SaveUserInfo(newPrefsMgr->userDicCache); }

// ---- collection ----

CollectionDic& PlayerPrefsManager::GetCollectingDic() {
    if (!newPrefsMgr || !newPrefsMgr->isInit) return GetLegacyCollectingDic();
    return newPrefsMgr->collectDicCache;
}

std::vector<Category>& PlayerPrefsManager::GetCollecting() {
    auto& dic = GetCollectingDic();
    auto it = dic.find(env.Current());
    if (it != dic.end()) return it->second;
    // No language chosen yet: an empty list, kept out of the saved collection.
    noCollection.clear();
    return noCollection;
}

bool PlayerPrefsManager::IsAlreadyWord(const std::string& word) {
    for (const Category& c : GetCollecting())
        for (const std::string& w : c.elementList)
            if (w == word) return true;
    return false;
}

bool PlayerPrefsManager::SetCollecting(const std::string& newWord) {
    std::string name = FindCategory(env.CatalogueOf(env.Current()), newWord);
    if (!name.empty()) {
        auto& list = GetCollecting();
        auto find = [&] {
            return std::find_if(list.begin(), list.end(), [&](const Category& c) { return c.name == name; });
        };
        auto it = find();
        if (it == list.end() && &list != &noCollection) {
            // A list that lost step with the catalogue gets every category back before the word goes in.
            newPrefsMgr->AlignCollection(newPrefsMgr->collectDicCache);
            it = find();
        }
        if (it != list.end()) it->elementList.push_back(newWord);
    }
    return newPrefsMgr->SaveCollectionDic(newPrefsMgr->collectDicCache);
}

int PlayerPrefsManager::GetCollectingDoneIdx(const std::string& word) {
    std::vector<Category> catalogue = env.CatalogueOf(env.Current());
    int idx = CollectionAlign::CompletedIndex(GetCollecting(), catalogue, word);
    return idx < 0 ? kNoneIdx : idx;
}

bool PlayerPrefsManager::SaveCollectingDic(const CollectionDic& newColl) {
    // A collection from elsewhere (the cloud, a backup) comes with coins that already hold its rewards:
    // its paid lists are made anew from what it has complete, so nothing is paid twice.
    const std::string& records = newPrefsMgr->userInfoName;
    for (CountryType ct : kContentLanguages)
        Save().StageRemoval(records + "?tag=" + NewPlayerPrefsManager::CollectingPaidTag(ct));
    bool ok = Save().Commit(records);
    return newPrefsMgr->SaveCollectionDic(newColl) && ok;
}

// ---- counters ----

AdVideoInfo& PlayerPrefsManager::GetAdVideoInfo() {
    if (!newPrefsMgr || !newPrefsMgr->isInit) {
        startingAdInfo = GetLegacyAdVideoInfo();
        return startingAdInfo;
    }
    return newPrefsMgr->adVideoCache;
}

bool PlayerPrefsManager::SetAdVideoInfo(const AdVideoInfo& adInfo) {
    bool ok = newPrefsMgr->SaveAdVideoInfo(adInfo);
    watch->FlushPrefs();
    return ok;
}

AdVideoInfo PlayerPrefsManager::InitAdVideoInfo() { return AdVideoInfo::Fresh(env.Now(), 24); }

// ---- saving ----

void PlayerPrefsManager::CheckSaved() { watch->CheckSaved(); }

bool PlayerPrefsManager::HasUnsaved() const { return watch->HasUnsaved(); }

bool PlayerPrefsManager::RetryUnsaved() { return watch->RetryUnsaved(); }

std::string PlayerPrefsManager::SaveFailReason(int err) { return SaveWatch::SaveFailReason(err); }

std::string PlayerPrefsManager::UnsavedReason() const { return watch->UnsavedReason(); }

// ---- settings ----

int PlayerPrefsManager::GetTutorialStep() { return settingsStore->GetTutorialStep(); }

void PlayerPrefsManager::SetTutorialStep(int tutoStep, bool isSaveWithCloud) {
    settingsStore->SetTutorialStep(tutoStep, isSaveWithCloud);
}

bool PlayerPrefsManager::GetSoundSetting() { return settingsStore->GetSoundSetting(); }

void PlayerPrefsManager::SetSoundSetting(bool isOn, bool isSaveWithCloud) {
    settingsStore->SetSoundSetting(isOn, isSaveWithCloud);
}

CountryType PlayerPrefsManager::GetCountryType() { return settingsStore->GetCountryType(); }

void PlayerPrefsManager::SetCountryType(CountryType ct, bool isSaveWithCloud) {
    settingsStore->SetCountryType(ct, isSaveWithCloud);
}

int PlayerPrefsManager::GetVisitedSelectLevel() { return settingsStore->GetVisitedSelectLevel(); }

void PlayerPrefsManager::AddVisitedSelectLevel(int add, bool isSaveWithCloud) {
    settingsStore->AddVisitedSelectLevel(add, isSaveWithCloud);
}

void PlayerPrefsManager::SetVisitedSelectLevel(int set, bool isSaveWithCloud) {
    settingsStore->SetVisitedSelectLevel(set, isSaveWithCloud);
}

bool PlayerPrefsManager::GetCanKoreanSpecialTuto() { return settingsStore->GetCanKoreanSpecialTuto(); }

void PlayerPrefsManager::SetCanKoreanSpecialTuto(bool isDone, bool isSaveWithCloud) {
    settingsStore->SetCanKoreanSpecialTuto(isDone, isSaveWithCloud);
}

bool PlayerPrefsManager::GetCanChineseSpecialTuto() { return settingsStore->GetCanChineseSpecialTuto(); }

void PlayerPrefsManager::SetCanChineseSpecialTuto(bool isDone, bool isSaveWithCloud) {
    settingsStore->SetCanChineseSpecialTuto(isDone, isSaveWithCloud);
}

DateTime PlayerPrefsManager::GetCoinAdDateTime() { return settingsStore->GetCoinAdDateTime(); }

void PlayerPrefsManager::SetCoinAdDateTime(const DateTime& dateTime) {
    settingsStore->SetCoinAdDateTime(dateTime);
}

const UserMiscInfo& PlayerPrefsManager::GetUserMiscInfo() const { return settingsStore->GetUserMiscInfo(); }

void PlayerPrefsManager::SetUserMiscInfo(const UserMiscInfo& info) { settingsStore->SetUserMiscInfo(info); }

// ---- maintenance ----

void PlayerPrefsManager::DeleteAllData() {
    legacy->Delete();
    if (!Prefs().DeleteAll()) Log::Info("[QZ] preferences not cleared on disk");
}

void PlayerPrefsManager::OnApplicationFocus(bool hasFocus) { reminders.OnApplicationFocus(hasFocus); }

void PlayerPrefsManager::OnApplicationQuit() { reminders.OnApplicationQuit(); }
