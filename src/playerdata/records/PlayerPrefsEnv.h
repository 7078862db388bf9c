#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/CountryType.h"
#include "platform/storage/DateTime.h"
#include "playerdata/records/Category.h"
#include "playerdata/records/StoreNotice.h"

// What the player store needs from the rest of the game, passed in so that tests can drive it. Any
// member left empty gets a harmless stand-in (English, no stages limit, empty catalogue, the system
// clock, "en_US", no cloud, no reminders).
struct PlayerPrefsEnv {
    // The content language the language manager has selected.
    std::function<CountryType()> currentCountry;
    // The number of stages of a content language (the shared-record repair limits progress by it).
    std::function<int(CountryType)> stageCount;
    // The catalogue of a content language: its categories in order, each with all its words.
    std::function<std::vector<Category>(CountryType)> catalogue;
    // The current local time.
    std::function<DateTime()> now;
    // The device culture as an ICU locale id, for the culture-written time stamps of older versions.
    std::function<std::string()> culture;
    // Receives a JSON copy of saved data under "UserInfo", "UserMiscInfo" or "Collection".
    std::function<void(std::string_view key, std::string_view json)> cloudSave;
    // Called when the app loses focus or quits: schedule the reminder notifications.
    std::function<void()> scheduleReminders;
    // Called when the app regains focus: cancel pending reminders.
    std::function<void()> cancelReminders;
    // Receives what the player must be told, at most once per kind while the fault lasts, with the
    // reason in plain words ("the disk is full").
    std::function<void(StoreNotice, const std::string& detail)> notice;

    // The selected content language, or English.
    CountryType Current() const { return currentCountry ? currentCountry() : CountryType::English; }
    // The catalogue of `ct`, or none.
    std::vector<Category> CatalogueOf(CountryType ct) const {
        return catalogue ? catalogue(ct) : std::vector<Category>{};
    }
    // The current local time, or the system clock's.
    DateTime Now() const { return now ? now() : DateTime::NowLocal(); }
    // The device culture, or "en_US".
    std::string Culture() const { return culture ? culture() : std::string("en_US"); }
    // Hands the cloud a copy, when there is a cloud.
    void ToCloud(std::string_view key, std::string_view json) const {
        if (cloudSave) cloudSave(key, json);
    }
    // Tells the player, when someone listens.
    void Tell(StoreNotice kind, const std::string& detail) const {
        if (notice) notice(kind, detail);
    }
};
