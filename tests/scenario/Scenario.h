#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/Boot.h"
#include "platform/core/Object.h"
#include "platform/headless/HeadlessHost.h"
#include "playerdata/records/PlayerPrefsManager.h"

// The device facts of an Android phone on the headless host.
inline HostOptions PhoneOptions(const std::string& lang, const std::string& dataDir, int w = 1080,
                                int h = 1920, const std::string& contentDir = BV_SOURCE_DIR "/content") {
    HostOptions o;
    o.headless = true;
    o.screenWidth = w;
    o.screenHeight = h;
    o.lang = lang;
    o.platform = "android";
    o.dataDir = dataDir;
    o.contentDir = contentDir;
    return o;
}

// Starts the whole game on the headless host with the device facts of a phone.
// `boot` may wrap the game's own to swap a service in before the first screen.
inline std::unique_ptr<HeadlessHost> StartPhone(const std::string& lang, const std::string& dataDir = "",
                                                int w = 1080, int h = 1920, float platformSplash = 0,
                                                const std::function<void(Runtime&)>& boot = BootGame) {
    HostOptions o = PhoneOptions(lang, dataDir, w, h);
    o.platformSplashSeconds = platformSplash;
    return std::make_unique<HeadlessHost>(o, boot);
}

// Starts the whole game on the headless host as a phone would, but on `platform` ("desktop",
// "android" or "ios"): the desktop's keys and questions are told from a phone's by it.
inline std::unique_ptr<HeadlessHost> StartOn(const std::string& platform, const std::string& lang,
                                             const std::string& dataDir = "", int w = 1080, int h = 1920) {
    HostOptions o = PhoneOptions(lang, dataDir, w, h);
    o.platform = platform;
    return std::make_unique<HeadlessHost>(o, BootGame);
}

// A fresh, empty data folder for one test, removed with it.
struct TempDir {
    std::string path;
    TempDir() {
        std::string t = "/tmp/brimvale-test-XXXXXX";
        path = mkdtemp(t.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A player's settings file, found through XDG_CONFIG_HOME while it lives.
struct PlayerSettings {
    TempDir config;
    std::string previous;
    explicit PlayerSettings(const std::string& text) {
        if (const char* x = std::getenv("XDG_CONFIG_HOME")) previous = x;
        std::filesystem::create_directories(config.path + "/brimvale");
        std::ofstream(config.path + "/brimvale/settings.json") << text;
        setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
    }
    ~PlayerSettings() {
        if (previous.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    }
};

// Steps the host until the game quits (an autoplay run ends) or `maxSeconds` of game time pass, and
// returns the player's coins when the stage select first came up (-1 when it never did).
inline int RunUntilQuit(HeadlessHost& host, float maxSeconds) {
    Runtime& rt = host.runtime();
    int startCoins = -1;
    while (!rt.quitRequested && rt.time.time < maxSeconds) {
        host.Step();
        if (startCoins < 0 && rt.screens.currentScreen() == "SelectStage")
            startCoins = rt.services.Get<PlayerPrefsManager>().GetCoin();
    }
    return startCoins;
}
