#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/SaveFacility.h"
#include "playerdata/records/PlayerPrefsEnv.h"
#include "playerdata/records/SaveWatch.h"
#include "playerdata/records/UserInfo.h"

// The progress records of the content languages (coins, challenging level, hints, all-clear mark) in
// "userInfo.txt", one tag per language; the same file holds each language's paid collection categories.
// Every change is written at once and handed to the cloud.
class ProgressStore {
public:
    inline static const std::string kFile = "userInfo.txt";

    // Writes through `save`, with `watch` after every write; language, stage counts and cloud from `env`.
    ProgressStore(SaveFacility& save, SaveWatch& watch, const PlayerPrefsEnv& env);

    // The save tag of a language's record.
    static std::string Tag(CountryType ct);
    // The save tag, in this file, of the categories of a language whose reward is stored.
    static std::string PaidTag(CountryType ct);
    // Five fresh default records (200 coins, level (0, 0), no hints).
    static UserInfoDic Defaults();

    // The live records.
    UserInfoDic& Records() { return records; }
    // The record of the current language; nullptr when that language has none.
    std::shared_ptr<UserInfo> GetUserInfoByCurrCountry();
    // Coins of the current language.
    int GetCoin();
    // Sets the current language's coins (clamped to a purse) and saves.
    bool SetCoin(int coin);
    // The challenging level of the current language.
    StageLevel GetLastStageLevel();
    // Sets the challenging level and saves.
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

    // Makes `dic` the live records, writes every content language's tag, hands the cloud a copy, flushes
    // the preferences; false when the file could not be written.
    bool Save(const UserInfoDic& dic);
    // Removes every language's paid categories from the file and writes it; false when it could not be.
    bool DropPaidCategories();

    // Reads the live records from the file; true when a default was used or a record changed. A record
    // that does not read or fails the range checks is kept aside and gets the default. With
    // `repairWritten` (a migration running again), that repair runs first on what was read, and records
    // past the content are fitted instead of set aside.
    bool Load(const std::function<bool(UserInfoDic&)>& repairWritten = {});
    // Makes migrated records the live ones and writes each entry as it is (the migration flushes and
    // checks the save once it is done); false when the file could not be written.
    bool Import(UserInfoDic dic);
    // The stage count the records of `ct` are checked against.
    int64_t StagesOf(CountryType ct) const;

private:
    void ToCloud() const;

    SaveFacility& save;
    SaveWatch& watch;
    const PlayerPrefsEnv& env;
    UserInfoDic records;
};
