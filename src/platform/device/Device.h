#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/device/LinkPolicy.h"
#include "platform/storage/GameClock.h"

// The system languages the game distinguishes (the phone platform's list, trimmed to what we read).
enum class SystemLanguage {
    Unknown,
    English,
    Korean,
    Japanese,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Arabic,
    French,
    German,
    Indonesian,
    Portuguese,
    Russian,
    Spanish,
    Thai,
    Turkish,
    Vietnamese,
    Other
};

enum class DevicePlatform { Android, IPhone, Desktop };

// Maps a language tag ("ko-KR", "zh-Hant", "zh_TW.UTF-8", "fr") to a system language.
SystemLanguage SystemLanguageFromTag(const std::string& tag);

// Facts about the device the game runs on; filled by the host.
struct Device {
    int screenWidth = 1080;
    int screenHeight = 1920;
    Rect safeArea{0, 0, 1080, 1920}; // pixels, y up
    std::string languageTag = "en-US";
    SystemLanguage systemLanguage = SystemLanguage::English;
    DevicePlatform platform = DevicePlatform::Desktop;
    std::string productName = "Brimvale";
    std::string version = "0.1.0";
    std::string persistentDataPath;
    std::string contentPath;
    // Started with --debug: the developer's keys work (a player's F key does nothing).
    bool debugKeys = false;
    // Hands an address on to the system's opener; the headless host leaves it empty.
    std::function<void(const std::string&)> openUrl;
    // Every address handed on, in order (what a test reads).
    std::vector<std::string> openedUrls;
    // The web hosts links may lead to; the boot sets it from the settings.
    LinkPolicy links;
    // The wall clock everything dated reads; the host sets it from --date.
    GameClock clock;

    // Opens `url` when its scheme is one the game uses (https, mailto, and the two app stores'
    // market and itms-apps) and, for a web page, its host is one `links` allows; any other address
    // opens nothing and is told in the log, once for each host refused.
    void OpenURL(const std::string& url);
    // True for the shapes of address OpenURL may hand on, whatever the host.
    static bool IsOpenableURL(const std::string& url);

private:
    std::set<std::string> refusalsTold_;
};
