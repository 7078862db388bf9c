/*
 * Keeps the cloud copy of the player's data in step with the device and settles which side wins
 * when the cloud is ahead. Store events set CloudInitState, which gates the reads and writes, and
 * fill changingKeyList with the keys whose content is ahead. While that list has entries, a write
 * first backs up values that came from elsewhere, and the player is asked what to keep. Yes runs
 * RecoverCloudData, which merges the cloud into the local store and empties the list; No pushes
 * the device's data out through the same guarded write. InitCloudServiceManager has to subscribe
 * before a synchronisation can be answered.
 */
#include "cloud/CloudServiceManager.h"

#include <algorithm>

#include "frame/SceneType.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "playerdata/records/CloudBackup.h"
#include "playerdata/records/DailyJson.h"
#include "playerdata/records/PlayerPrefsManager.h"

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
} // namespace

const char* CloudServiceInitStateName(CloudServiceInitState s) {
    switch (s) {
    case CloudServiceInitState::None:
        return "None";
    case CloudServiceInitState::Success:
        return "Success";
    case CloudServiceInitState::Fail:
        return "Fail";
    }
    return "None";
}

const char* CloudChangeReasonName(CloudChangeReason r) {
    switch (r) {
    case CloudChangeReason::ServerChange:
        return "ServerChange";
    case CloudChangeReason::InitialSyncChange:
        return "InitialSyncChange";
    case CloudChangeReason::QuotaViolationChange:
        return "QuotaViolationChange";
    case CloudChangeReason::AccountChange:
        return "AccountChange";
    }
    return "ServerChange";
}

CloudServiceManager::CloudServiceManager(Runtime& rt, CloudKeyValueStore& cloud, PlayerPrefsManager& store,
                                         std::function<int(CountryType)> stageCount)
    : rt_(rt), cloud_(cloud), store_(store) {
    reader_.stageCount = std::move(stageCount);
    // The same callback is handed to the daily parser in GetCloudDailyDic, so unusable cloud text
    // of either kind ends up in the warnings.
    reader_.problem = [](const std::string& line) { Log::Warn(line); };
}

CloudServiceManager::~CloudServiceManager() {
    // The subscribed callbacks hold `this`, so they must be gone before the manager is. A token of
    // 0 means nothing was subscribed.
    if (token_) cloud_.Unsubscribe(token_);
}

// Stores the sign-in outcome for the next start: 1 makes InitCloudServiceManager end in Fail
// without a synchronisation, 0 lets it try. The flush writes it out at once.
void CloudServiceManager::SetFailFlag(int flag) {
    store_.Prefs().SetInt(GooglePlayFailLoginKey, flag);
    store_.Prefs().Flush();
}

void CloudServiceManager::InitCloudServiceManager() {
    if (CloudInitState == CloudServiceInitState::Success) return;
    Log::Info(std::string("[QZ] INIT CLOUD SERVICE!, ") + TrueFalse(_isFirstInit));
    // Subscribes on the first call only. A second subscription would deliver the events twice and
    // overwrite the token the destructor needs.
    if (_isFirstInit) {
        CloudEvents e;
        e.userChanged = [this](bool ok, const std::string& error) { OnKeyValueStoreInitialised(ok, error); };
        e.synchronised = [this](bool ok) { OnKeyValueStoreDidSynchroniseEvent(ok); };
        e.dataChanged = [this](CloudChangeReason reason, const std::vector<std::string>& keys) {
            OnKeyValueStoreChanged(reason, &keys);
        };
        token_ = cloud_.Subscribe(std::move(e));
    }
    CloudInitState = CloudServiceInitState::None;
    IsPauseSaving = false;
    _isFirstInit = false;
    PlainPrefs& prefs = store_.Prefs();
    // A sign-in that failed before is not tried again at start: only the player's button retries it.
    if (prefs.HasKey(GooglePlayFailLoginKey) && prefs.GetInt(GooglePlayFailLoginKey) == 1) {
        // The subscription above is already in place here, so a later RetryConnection still hears
        // its answer although this start did not sign in.
        CloudInitState = CloudServiceInitState::Fail;
        return;
    }
    cloud_.Synchronise();
}

// Ignores the event's own result and judges by the active user. An available, authenticated
// account gives Success and flag 0; available but not authenticated gives Success with flag 1; an
// unreachable server gives Fail with flag 0; other failures give Fail with flag 1.
void CloudServiceManager::OnKeyValueStoreInitialised(bool, const std::string& error) {
    int flag = 1;
    const CloudUser user = cloud_.ActiveUser();
    if (user.accountStatus == CloudAccountStatus::Available) {
        Log::Info("[QZ] On Key Value Store Initialised!!!");
        CloudInitState = CloudServiceInitState::Success;
        flag = cloud_.IsPlayerAuthenticated() ? 0 : 1;
    } else {
        Log::Info("[QZ] ON Key Value Store INit fail..: " + error);
        CloudInitState = CloudServiceInitState::Fail;
        // A server out of reach is no failed sign-in: the next start tries again.
        if (user.failure == CloudSignInFailure::Unreachable) flag = 0;
    }
    SetFailFlag(flag);
    Log::Info(std::string("[QZ] KEY ALUE STORE INITIALIZSED: ") + CloudServiceInitStateName(CloudInitState));
    // The callback is taken out of the member before it runs, so it is called once, and a new
    // retry started from inside it is not lost.
    if (auto done = std::exchange(retryDone_, nullptr))
        done(CloudInitState == CloudServiceInitState::Success);
}

void CloudServiceManager::RetryConnection(std::function<void(bool connected)> done) {
    retryDone_ = std::move(done);
    // Before the start has subscribed nobody would hear the answer: start the service first.
    if (_isFirstInit) InitCloudServiceManager();
    cloud_.Synchronise();
}

void CloudServiceManager::OnKeyValueStoreDidSynchroniseEvent(bool result) {
    Log::Info(std::string("[QZ] ON SYNCHRONISE EVENT!! / Success: ") + TrueFalse(result));
}

void CloudServiceManager::SaveUserDataToCloudStoreData(const std::string& json) {
    SaveToCloudStore(UserInfoKey, json);
}
void CloudServiceManager::SaveCollectionToCloudStoreData(const std::string& json) {
    SaveToCloudStore(CollectionInfoKey, json);
}
void CloudServiceManager::SaveUserMiscDataToCloudStoreData(const std::string& json) {
    SaveToCloudStore(UserMiscInfoKey, json);
}

// Writes pass three gates in order: signed in, not paused, and the cloud's foreign values kept. A
// write stopped at one of them is dropped, so the caller has to save again later.
void CloudServiceManager::SaveToCloudStore(const std::string& key, const std::string& json) {
    if (CloudInitState != CloudServiceInitState::Success) return;
    if (IsPauseSaving) {
        Log::Info("[QZ] PAUSE SAVING!");
        return;
    }
    if (!KeepCloudValuesBefore(key, json)) {
        // The device's data stays here and goes out with a later save, once the copy can be kept.
        Log::Info("[QZ] CLOUD VALUES NOT KEPT, NOT SAVING: " + key);
        return;
    }
    Log::Info("[QZ] SAVE TO CLOUD! KEy: " + key + ", Json: " + json);
    cloud_.SetString(key, json);
    // Remembered so that KeepCloudValuesBefore can tell this run's own writes from values that
    // came from another device.
    written_[key] = json;
}

bool CloudServiceManager::KeepCloudValuesBefore(const std::string& key, const std::string& json) {
    // Only a cloud that is ahead (the question was asked and not taken) holds what the device lacks; while
    // it is being taken, the device's data is what the backup before it keeps.
    if (recovering_ || changingKeyList.empty()) return true;
    auto current = cloud_.GetString(key);
    // Our own earlier write is nothing to keep.
    auto mine = written_.find(key);
    // No backup is needed when the cloud has no value, already holds this same text, or holds what
    // this run wrote itself.
    if (!current || *current == json || (mine != written_.end() && mine->second == *current)) return true;
    // The values others wrote; nothing new when every one of them is kept already.
    std::map<std::string, std::string> texts;
    bool fresh = false;
    // Looks at all four keys, not just `key`, so that one backup holds a matching set. Values this
    // run wrote are left out.
    for (const char* k : {UserInfoKey, UserMiscInfoKey, CollectionInfoKey, DailyInfoKey}) {
        auto t = cloud_.GetString(k);
        auto own = written_.find(k);
        if (!t || (own != written_.end() && own->second == *t)) continue;
        auto kept = lastCloudKept_.find(k);
        // One value that is new or differs from the last kept one makes the whole set fresh. If
        // "A" was kept and the cloud still holds "A", nothing is written; once it holds "B", the
        // set is kept again.
        fresh = fresh || kept == lastCloudKept_.end() || kept->second != *t;
        texts[k] = *t;
    }
    if (!fresh) return true;
    lastCloudBackup_ = CloudBackup::WriteCloud(store_, texts);
    Log::Info("[QZ] CLOUD DATA BACKED UP: " + (lastCloudBackup_.empty() ? "FAILED" : lastCloudBackup_));
    // Returns before lastCloudKept_ is updated, so the next save finds the values still fresh and
    // tries the backup again.
    if (lastCloudBackup_.empty()) return false;
    lastCloudKept_ = std::move(texts);
    return true;
}

bool CloudServiceManager::IsHaveCloudData() const {
    return !changingKeyList.empty() && CloudInitState == CloudServiceInitState::Success;
}

std::optional<UserInfoDic> CloudServiceManager::GetCloudUserInfoDic() {
    if (CloudInitState != CloudServiceInitState::Success) return std::nullopt;
    auto text = cloud_.GetString(UserInfoKey);
    if (!text) return std::nullopt;
    Log::Info("[QZ] CLOUD USER STRING: " + *text);
    return reader_.UserInfo(*text);
}

std::optional<UserMiscInfo> CloudServiceManager::GetCloudUserMiscInfo() {
    if (CloudInitState != CloudServiceInitState::Success) return std::nullopt;
    auto text = cloud_.GetString(UserMiscInfoKey);
    if (!text) return std::nullopt;
    Log::Info("[QZ] CLOUD USER MISC STRING: " + *text);
    return reader_.UserMisc(*text);
}

std::optional<DailyDic> CloudServiceManager::GetCloudDailyDic() {
    if (CloudInitState != CloudServiceInitState::Success) return std::nullopt;
    auto text = cloud_.GetString(DailyInfoKey);
    if (!text) return std::nullopt;
    Log::Info("[QZ] CLOUD DAILY STRING: " + *text);
    return DailyJson::FromJson(*text, reader_.problem);
}

bool CloudServiceManager::IsCloudAhead(const std::string& key, std::string* detail) {
    if (key == UserInfoKey) {
        auto cloudDic = GetCloudUserInfoDic();
        if (!cloudDic) return false;
        UserInfoDic& local = store_.GetUserInfoDic();
        for (const auto& [ct, cloudInfo] : *cloudDic) {
            auto it = local.find(ct);
            // A language missing on the device, or held as a null record, counts as a default
            // StageLevel. The comparison below is strict, so equal levels raise no question.
            const StageLevel localSL = it != local.end() && it->second ? it->second->lastSL : StageLevel{};
            if (cloudInfo->lastSL > localSL) {
                if (detail)
                    *detail = "[QZ] CLOUD: " + cloudInfo->lastSL.ToString() + "Local: " + localSL.ToString();
                return true;
            }
        }
        return false;
    }
    if (key == DailyInfoKey) {
        auto cloudDic = GetCloudDailyDic();
        if (!cloudDic) return false;
        // One parsable day the device has not solved is enough: if the cloud holds days A and B
        // and the device only A, B makes the cloud ahead. Dates that don't parse are skipped.
        for (const auto& [ct, r] : *cloudDic)
            for (const DailySolve& d : r.days)
                if (auto date = CalendarDate::Parse(d.date); date && !store_.Daily().IsSolved(ct, *date)) {
                    if (detail)
                        *detail = std::string("[QZ] CLOUD DAILY: ") + CountryTypeName(ct) + " " + d.date +
                                  " not on this device";
                    return true;
                }
        return false;
    }
    // Settings and collection are never ahead on their own; RecoverCloudData takes them along with
    // "UserInfo".
    return false;
}

std::optional<CollectionDic> CloudServiceManager::GetCloudCollectionInfoDic() {
    if (CloudInitState != CloudServiceInitState::Success) return std::nullopt;
    auto text = cloud_.GetString(CollectionInfoKey);
    if (!text) return std::nullopt;
    Log::Info("[QZ] CLOUD USER COLLECTING STRING: " + *text);
    return reader_.Collection(*text);
}

void CloudServiceManager::OnKeyValueStoreChanged(CloudChangeReason reason,
                                                 const std::vector<std::string>* keys) {
    Log::Info(std::string("[QZ] Reason for key-value store change: ") + CloudChangeReasonName(reason) + ".");
    if (!keys) return;
    for (const std::string& key : *keys) {
        Log::Info("[QZ] changed Key: " + key);
        // Only these two keys have a rule in IsCloudAhead, so the others are logged and passed
        // over.
        if (key != UserInfoKey && key != DailyInfoKey) continue;
        std::string detail;
        if (IsCloudAhead(key, &detail)) {
            Log::Info("[QZ] ADD CHANGE KEY!!!");
            Log::Info(detail);
            changingKeyList.push_back(key);
        }
    }
    if (changingKeyList.empty()) Log::Info("[QZ] NOT CHANGED KEY T_T");
    // The screen decides how to ask: a popup opened on a start screen would be caught in the
    // change of screens, so there the question is only noted.
    const std::string& screen = rt_.screens.currentScreen();
    const bool starting =
        screen == SceneTypeName(SceneType::Splash) || screen == SceneTypeName(SceneType::Loading);
    if (!IsHaveCloudData()) return;
    // The start screens are about to give way to the stage select, which asks when it opens.
    if (starting)
        AskOnStageSelect();
    else
        GameContext::Of(rt_).popups.ShowPopup(PopupType::AskCloudSyncPopup);
}

// Leaves changingKeyList filled, so whatever these saves send through SaveToCloudStore still has
// the cloud's differing values backed up first.
void CloudServiceManager::KeepDeviceData() {
    store_.Daily().Save(store_.Daily().Records());
    store_.SaveUserInfoToCloud();
}

void CloudServiceManager::RecoverCloudData() {
    if (CloudInitState != CloudServiceInitState::Success) return;
    Log::Info("[QZ] START RECORVER CLOUD DATA!");
    // Works on a copy, because the saves below can lead to store events that add to
    // changingKeyList while the loop runs.
    const std::vector<std::string> keys = changingKeyList;
    // One backup serves the whole recovery. A second one, taken after the first key was saved,
    // would hold data the cloud had already replaced.
    bool backedUp = false;
    recovering_ = true;
    for (const std::string& key : keys) {
        if (key == DailyInfoKey) {
            auto daily = GetCloudDailyDic();
            if (!daily) {
                Log::Info("[QZ] CLOUD DAILY IS NULL!!");
                continue;
            }
            if (!backedUp) {
                lastBackup_ = CloudBackup::Write(store_);
                Log::Info("[QZ] LOCAL DATA BACKED UP: " + (lastBackup_.empty() ? "FAILED" : lastBackup_));
                backedUp = true;
            }
            // Languages the cloud text did not carry usably keep their local dailies.
            DailyDic merged = store_.Daily().Records();
            // The merge goes by language, not by day: with local Korean and a second language and
            // only Korean in the cloud, Korean becomes the cloud's record and the second language
            // stays.
            for (const auto& [ct, r] : *daily)
                merged[ct] = r;
            store_.Daily().Save(merged);
            continue;
        }
        if (key != UserInfoKey) continue;
        // All three texts are read before anything is saved, since a save that reaches the cloud
        // could replace a text not yet read.
        auto records = GetCloudUserInfoDic();
        auto misc = GetCloudUserMiscInfo();
        auto collection = GetCloudCollectionInfoDic();
        // What the cloud replaces is kept aside first: a wrong answer costs nothing.
        if (!backedUp && (records || misc || collection)) {
            lastBackup_ = CloudBackup::Write(store_);
            Log::Info("[QZ] LOCAL DATA BACKED UP: " + (lastBackup_.empty() ? "FAILED" : lastBackup_));
            backedUp = true;
        }
        if (records) {
            UserInfoDic& local = store_.GetUserInfoDic();
            auto cloudKo = records->find(CountryType::Korean);
            auto localKo = local.find(CountryType::Korean);
            // These two helpers serve the log line only; a missing language or a null record
            // prints as "-".
            auto slText = [](const auto& it, const auto& end) {
                return it != end && it->second ? it->second->lastSL.ToString() : std::string("-");
            };
            auto coinText = [](const auto& it, const auto& end) {
                return it != end && it->second ? std::to_string(it->second->coin) : std::string("-");
            };
            Log::Info("[QZ] CLOUD KOREAN SL: " + slText(cloudKo, records->end()) + ", coin: " +
                      coinText(cloudKo, records->end()) + "/ LOCAL LASTSL: " + slText(localKo, local.end()) +
                      ", Coin: " + coinText(localKo, local.end()));
            // Languages the cloud text did not carry usably keep their local records.
            UserInfoDic merged;
            // Copies the local records, so `merged` does not share them with the dictionary that
            // is about to be saved over. Null records are left out.
            for (const auto& [ct, info] : local)
                if (info) merged[ct] = std::make_shared<UserInfo>(*info);
            for (const auto& [ct, info] : *records)
                merged[ct] = info;
            store_.SaveUserInfo(merged);
        } else {
            Log::Info("[QZ] CLOUD USER INFO IS NULL!!");
        }
        if (collection) {
            auto ko = collection->find(CountryType::Korean);
            if (ko != collection->end() && !ko->second.empty())
                Log::Info("[QZ] CLOUD COLLECTING FIRST COUNT: " +
                          std::to_string(ko->second.front().elementList.size()));
            CollectionDic merged = store_.GetCollectingDic();
            // As with the records, a language's list is replaced whole and languages absent from
            // the cloud keep theirs.
            for (auto& [ct, list] : *collection)
                merged[ct] = list;
            store_.SaveColletingDic(merged);
        } else {
            Log::Info("[QZ] CLOUD COLLECTING IS NULL!!");
        }
        if (misc) {
            Log::Info(std::string("[QZ] Cloud USER MISC (CountryType) : ") +
                      CountryTypeName(misc->countryType) +
                      "/ LOCAL COUNTRY TYPE: " + CountryTypeName(store_.GetCountryType()));
            // The settings are one value without a part for each language, so the cloud's replace
            // the local ones entirely.
            store_.SetUserMiscInfo(*misc);
        } else {
            Log::Info("[QZ] CLOUD USER MISC INFO IS NULL!!");
        }
    }
    // Reset only after the last save: until here, writes skip the cloud backup because the cloud's
    // values are the ones being taken.
    recovering_ = false;
    Log::Info("[QZ] RECORVER CLOUD DATA END!");
    // Ends the wait: IsHaveCloudData turns false and later writes need no backup. The early return
    // at the top leaves the list alone, so the content goes on waiting if the service is not
    // signed in.
    changingKeyList.clear();
}
