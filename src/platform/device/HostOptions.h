#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/CalendarDate.h"

// Command-line options shared by both hosts.
struct HostOptions {
    int screenWidth = 540;
    int screenHeight = 960;
    bool screenGiven = false;         // --screen asked for this size
    std::string lang;                 // system-language tag; empty = the machine's own
    std::string platform = "desktop"; // android | ios | desktop
    std::string dataDir;              // empty = XDG data folder (desktop) or a temporary one (headless)
    std::string contentDir;           // empty = the built-in content folder
    bool log = false;
    bool headless = false;
    float runSeconds = 3;
    std::string screenshot;
    unsigned seed = 12345;
    float platformSplashSeconds = 0;
    int autoplay = 0;           // levels to play by itself; 0 = a person plays
    bool frameStats = false;    // draw every frame and report frame times at exit
    bool settingsCloud = false; // headless: the cloud the settings name instead of the scriptable one
    // Headless: the real web client, video players (muted) and the settings' cloud in place of the
    // stand-ins (implies settingsCloud).
    bool realServices = false;
    bool debug = false;               // the developer's keys (F asks the cloud question)
    std::optional<CalendarDate> date; // the day the game believes it is; empty = the system's

    // Parses argv; on a bad option returns nothing and fills `error`.
    static std::optional<HostOptions> Parse(const std::vector<std::string>& args, std::string& error);
    // The text of --help.
    static const char* Usage();
};
