#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/CloudKeyValueStore.h"
#include "playerdata/records/CloudJsonReader.h"
#include "playerdata/records/DailyRecord.h"
#include "playerdata/records/UserInfo.h"
#include "playerdata/records/UserMiscInfo.h"

class PlayerPrefsManager;
class Runtime;

// State of the cloud service.
enum class CloudServiceInitState { None = 0, Success = 1, Fail = 2 };

// The name of a state ("None", "Success", "Fail").
const char* CloudServiceInitStateName(CloudServiceInitState s);

// Mirrors the player's records, settings and collection in the cloud store, listens for newer
// progress from the player's other devices and asks whether to take it. One per run.
class CloudServiceManager {
public:
    static constexpr const char* UserInfoKey = "UserInfo";
    static constexpr const char* UserMiscInfoKey = "UserMiscInfo";
    static constexpr const char* CollectionInfoKey = "Collection";
    // The daily records; older installations never read it.
    static constexpr const char* DailyInfoKey = "Daily";
    static constexpr const char* GooglePlayFailLoginKey = "GooglePlayFailLogin";

    // Works on `cloud` for the local store `store` of the run `rt`, whose screens ask the player about
    // newer progress; `stageCount` bounds the progress the cloud may bring.
    CloudServiceManager(Runtime& rt, CloudKeyValueStore& cloud, PlayerPrefsManager& store,
                        std::function<int(CountryType)> stageCount);
    ~CloudServiceManager();
    CloudServiceManager(const CloudServiceManager&) = delete;
    CloudServiceManager& operator=(const CloudServiceManager&) = delete;

    CloudServiceInitState CloudInitState = CloudServiceInitState::None;
    // While true, writes to the cloud are skipped.
    bool IsPauseSaving = false;
    // Cloud keys whose newer content waits for the player's answer.
    std::vector<std::string> changingKeyList;

    // Starts the service: subscribes once, then signs in unless the last sign-in failed.
    void InitCloudServiceManager();
    // Writes the "UserInfo" text.
    void SaveUserDataToCloudStoreData(const std::string& json);
    // Writes the "Collection" text.
    void SaveCollectionToCloudStoreData(const std::string& json);
    // Writes the "UserMiscInfo" text.
    void SaveUserMiscDataToCloudStoreData(const std::string& json);
    // Writes `json` under `key` while signed in and not paused; nothing is queued otherwise.
    void SaveToCloudStore(const std::string& key, const std::string& json);
    // True when newer cloud content waits and the service is signed in.
    bool IsHaveCloudData() const;
    // The cloud records, settings and collection; nothing when not signed in, absent or unusable.
    std::optional<UserInfoDic> GetCloudUserInfoDic();
    std::optional<UserMiscInfo> GetCloudUserMiscInfo();
    std::optional<CollectionDic> GetCloudCollectionInfoDic();
    std::optional<DailyDic> GetCloudDailyDic();
    // True when the cloud's value of `key` holds progress the device lacks: a challenging level ahead
    // ("UserInfo") or a solved daily the device does not have ("Daily"). The one rule of the question;
    // `detail` (when given) receives the line that names what is ahead.
    bool IsCloudAhead(const std::string& key, std::string* detail = nullptr);
    // Replaces the local data with the waiting cloud content (after a backup of the local data).
    void RecoverCloudData();
    // The player kept the device's data (No): it goes over the cloud's, records and dailies.
    void KeepDeviceData();
    // Leaves the question about newer cloud content to the stage select, which asks when it opens (the
    // content came while the start screens were up).
    void AskOnStageSelect() { askOnStageSelect_ = true; }
    // True while the question waits for the stage select.
    bool AsksOnStageSelect() const { return askOnStageSelect_; }
    // The stage select opened; true when it should ask now (only once per question).
    bool TakeAskOnStageSelect() { return std::exchange(askOnStageSelect_, false); }

    // Connects again (a synchronisation, which signs in); `done` hears, once, whether the cloud is
    // usable when the store answers. A later retry replaces an unanswered one.
    void RetryConnection(std::function<void(bool connected)> done);

    // The cloud user changed or signed in.
    void OnKeyValueStoreInitialised(bool result, const std::string& error);
    // A synchronisation finished.
    void OnKeyValueStoreDidSynchroniseEvent(bool result);
    // Values changed elsewhere; `keys` is null when the event carries none.
    void OnKeyValueStoreChanged(CloudChangeReason reason, const std::vector<std::string>* keys);

    // The cloud store underneath.
    CloudKeyValueStore& Store() { return cloud_; }
    // The file name of the last backup written before a recovery ("" when none).
    const std::string& lastBackup() const { return lastBackup_; }
    // The file name of the last backup of the cloud's values, written before the device's data was
    // pushed over a cloud that was ahead ("" when none).
    const std::string& lastCloudBackup() const { return lastCloudBackup_; }

private:
    void SetFailFlag(int flag);
    // Keeps the cloud's values aside before `json` replaces a different value of `key` while the cloud
    // is ahead (the player said No, or left the question with back); once per set of values. False when
    // they had to be kept and could not be: then nothing may go over them.
    bool KeepCloudValuesBefore(const std::string& key, const std::string& json);

    Runtime& rt_;
    CloudKeyValueStore& cloud_;
    PlayerPrefsManager& store_;
    CloudJsonReader reader_;
    bool _isFirstInit = true;
    int token_ = 0;
    std::string lastBackup_;
    std::string lastCloudBackup_;
    bool recovering_ = false;
    bool askOnStageSelect_ = false;
    std::function<void(bool)> retryDone_;
    std::map<std::string, std::string> lastCloudKept_;
    std::map<std::string, std::string> written_; // what this run last wrote under each key
};

// The name of a change reason.
const char* CloudChangeReasonName(CloudChangeReason r);
