/*
 * Supplies the pieces from which the store tests build a PlayerPrefsManager: fixed settings, a
 * small word catalogue, and a game whose state the test sets by hand. StartStore joins them over a
 * given file system. The manager reaches the game through the callbacks from TestGame::Env(),
 * which read the current fields at each call, so a test can change language, clock or culture
 * while a store is running.
 */
#pragma once
// A player store on an in-memory disk with a scripted game around it.
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Fixture.h"
#include "LogCapture.h"
#include "MemoryFileSystem.h"
#include "playerdata/records/PlayerPrefsManager.h"

// Readable failure messages.
inline void PrintTo(const UserInfo& u, std::ostream* os) {
    *os << "{coin " << u.coin << ", (" << u.lastSL.stageIdx << ", " << u.lastSL.levelIdx << "), hints ";
    // Shows a missing hint list as null and an empty one as [], since the tests treat them as
    // different.
    if (!u.hintInfo)
        *os << "null";
    else {
        *os << "[";
        for (int32_t h : *u.hintInfo)
            *os << h << " ";
        *os << "]";
    }
    *os << (u.isAllClear ? ", all clear}" : "}");
}

inline Settings TestSettings() {
    return Settings::FromJson({{"storage",
                                {{"secureKeys", {"Key1abcd", "Key2abcd", "Key3abcd", "Key4abcd", "Key5abcd"}},
                                 {"securePrivateKey", "test-private-key"}}}});
}

// Tests rely on the positions and sizes here, such as Fruits at index 1 with two words. A language
// without a catalogue gets an empty list.
inline std::vector<Category> TestCatalogue(CountryType ct) {
    switch (ct) {
    case CountryType::English:
        return {{"Animals", {"CAT", "DOG", "HORSE"}}, {"Fruits", {"APPLE", "PEAR"}}, {"Colors", {"RED"}}};
    case CountryType::Korean:
        return {{"동물", {"고양이", "개"}}};
    case CountryType::Japanese:
        return {{"どうぶつ", {"ねこ", "いぬ", "うさぎ"}}, {"いろ", {}}};
    case CountryType::SimpleChniese:
        return {{"动物", {"猫", "狗"}}};
    case CountryType::TraditionalChniese:
        return {{"動物", {"貓", "狗"}}};
    default:
        return {};
    }
}

inline std::string ReadFixtureFile(const std::string& rel) { return ReadFixture("legacy/" + rel); }

// The callbacks capture this, so the object must stay in place and outlive every store started
// with it.
struct TestGame {
    CountryType current = CountryType::English;
    std::map<CountryType, int> stages = {{CountryType::English, 10},
                                         {CountryType::Korean, 30},
                                         {CountryType::Japanese, 2},
                                         {CountryType::SimpleChniese, 5},
                                         {CountryType::TraditionalChniese, 5}};
    DateTime now = *DateTime::FromCivil(2025, 6, 1, 12, 0, 0, 0, DateTimeKind::Local);
    std::string culture = "en_US";
    std::vector<std::pair<std::string, std::string>> cloud;
    int scheduled = 0, cancelled = 0;

    PlayerPrefsEnv Env() {
        PlayerPrefsEnv env;
        env.currentCountry = [this] { return current; };
        // Indexing adds a missing language with a count of 0, so None is answered with no stages.
        env.stageCount = [this](CountryType ct) { return stages[ct]; };
        env.catalogue = TestCatalogue;
        env.now = [this] { return now; };
        env.culture = [this] { return culture; };
        // Both views are copied into strings, so the record stays valid after the call returns.
        env.cloudSave = [this](std::string_view k, std::string_view j) { cloud.emplace_back(k, j); };
        env.scheduleReminders = [this] { ++scheduled; };
        env.cancelReminders = [this] { ++cancelled; };
        return env;
    }
};

// Takes the base FileSystem, so a read-only view can stand in for the disk itself.
inline std::unique_ptr<PlayerPrefsManager> StartStore(FileSystem& fs, TestGame& game,
                                                      const std::string& dir = "/data") {
    return std::make_unique<PlayerPrefsManager>(fs, dir, TestSettings(), game.Env());
}
