// brimvale-save: shows what the player store holds, or runs the legacy migration into a data folder,
// through the same library code the game uses. A dump only looks: it changes nothing in the folder.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/log/Log.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/InstallLayout.h"
#include "platform/storage/PosixFileSystem.h"
#include "platform/storage/ReadOnlyFileSystem.h"
#include "platform/storage/RegularFile.h"
#include "platform/storage/StorageError.h"
#include "platform/storage/TempFile.h"
#include "playerdata/records/CloudBackup.h"
#include "playerdata/records/DailyJson.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "playerdata/records/RecordJson.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/StageMapManager.h"

namespace {
using Json = nlohmann::ordered_json;

int Usage() {
    std::fprintf(
        stderr,
        "usage: brimvale-save dump [DATA_DIR]\n"
        "       brimvale-save migrate LEGACY_DIR DATA_DIR\n"
        "       brimvale-save backups [DATA_DIR]          (the copies kept when the cloud and this device\n"
        "                                                 disagreed: whose data each holds)\n"
        "       brimvale-save restore BACKUP [DATA_DIR]   (puts one back as the live data)\n"
        "       brimvale-save --version\n"
        "options: --content DIR (default: the shipped content), --settings FILE (default: "
        "DIR/settings.json),\n"
        "         --verbose (log lines to stderr)\n"
        "dump exits with 0 when every file reads, 3 when some are damaged (listed on stderr),\n"
        "1 on any other error; it never changes the data folder.\n");
    return 2;
}

int Version() {
    std::printf("brimvale-save " BV_VERSION "\n");
    return 0;
}

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/brimvale";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/brimvale";
    return ".";
}

// BRIMVALE_CONTENT, else the content the tool was installed or built with.
std::string DefaultContentDir() {
    return InstallLayout::Running().ContentDir(std::getenv("BRIMVALE_CONTENT")).string();
}

// The game's catalogue and stage counts, so defaults and the shared-record repair come out as in the game.
struct GameContent {
    std::unique_ptr<CollectingManager> collecting;
    std::unique_ptr<StageMapManager> stages;

    explicit GameContent(const std::string& contentDir) {
        try {
            // Upper-cased as on an en-US device, whatever this machine's locale.
            collecting = std::make_unique<CollectingManager>(contentDir, "en-US");
            stages = std::make_unique<StageMapManager>(contentDir, "en-US");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "brimvale-save: content at %s unreadable: %s\n", contentDir.c_str(),
                         e.what());
        }
    }

    PlayerPrefsEnv Env() const {
        PlayerPrefsEnv env;
        env.currentCountry = [] { return CountryType::English; };
        if (collecting) {
            env.catalogue = [this](CountryType ct) {
                std::vector<Category> out;
                auto it = collecting->collectDic.find(ct);
                if (it != collecting->collectDic.end())
                    for (const auto& c : it->second)
                        out.push_back(Category{c.categoryName, c.words});
                return out;
            };
        }
        if (stages)
            env.stageCount = [this](CountryType ct) { return static_cast<int>(stages->GetStageCnt(ct)); };
        return env;
    }
};

Json Dump(PlayerPrefsManager& store) {
    Json out = Json::object();
    out["dataDir"] = store.baseFilePath;
    out["userInfo"] = Json::parse(RecordJson::UserInfoDicToJson(store.GetUserInfoDic()));
    out["collection"] = Json::parse(RecordJson::CollectionToJson(store.GetCollectingDic()));
    const AdVideoInfo& ad = store.GetAdVideoInfo();
    out["adVideoInfo"] = {{"isFirstShowAd", ad.isFirstShowAd},
                          {"todayAdCount", ad.todayAdCount},
                          {"resetTime", ad.resetTime.ToIso8601()}};
    Json settings = Json::object();
    settings["Tutorial"] = store.GetTutorialStep();
    settings["Sound"] = store.Secure().GetInt("Sound", 1);
    settings["CountryType"] = CountryTypeName(store.GetCountryType());
    settings["canShowCoinAdPopup"] = store.GetVisitedSelectLevel();
    settings["KoreanSpecialTuto"] = store.Secure().GetInt("KoreanSpecialTuto", 1);
    settings["ChineseSpectialTuto"] = store.Secure().GetInt("ChineseSpectialTuto", 1);
    settings["coinAdTime"] =
        store.Secure().HasKey("coinAdTime") ? Json(store.GetCoinAdDateTime().ToIso8601()) : Json(nullptr);
    out["settings"] = settings;
    out["userMiscInfo"] = Json::parse(RecordJson::UserMiscInfoToJson(store.GetUserMiscInfo()));
    out["plain"] = {{"GooglePlayFailLogin", store.Prefs().HasKey("GooglePlayFailLogin")
                                                ? Json(store.Prefs().GetInt("GooglePlayFailLogin", 0))
                                                : Json(nullptr)}};
    out["migrateDone"] = store.Save().Load<bool>("migrateDone").value_or(false);
    // The dailies with their streaks as of today by the store's clock.
    const CalendarDate today = store.Today();
    Json daily = Json::parse(DailyJson::ToJson(store.Daily().Records()));
    for (auto& [name, rec] : daily.items()) {
        auto ct = CountryTypeFromName(name);
        if (!ct) continue;
        DailyStreak s = store.Daily().Streak(*ct, today);
        Json used = Json::array();
        for (const CalendarDate& d : s.freezesUsed)
            used.push_back(d.ToString());
        rec["streak"] = {
            {"today", today.ToString()},  {"current", s.current},           {"best", s.best},
            {"freezeHeld", s.freezeHeld}, {"towardFreeze", s.towardFreeze}, {"freezesUsed", used}};
    }
    out["daily"] = daily;
    Json lines = Json::array();
    for (const PlayLogEntry& e : store.Plays().Entries()) {
        std::string line = PlayLog::Line(e);
        lines.push_back(line.substr(0, line.rfind(" #")));
    }
    Json perLanguage = Json::object();
    for (CountryType ct : kContentLanguages) {
        PlayLog::Totals t = store.Plays().TotalsOf(ct);
        if (t.levels + t.dailies == 0) continue;
        perLanguage[CountryTypeName(ct)] = {
            {"levels", t.levels},   {"dailies", t.dailies},
            {"words", t.words},     {"hints", t.hints},
            {"seconds", t.seconds}, {"clearedPerDay30", store.Plays().ClearedPerDay(ct, today, 30)}};
    }
    out["playLog"] = {{"kept", store.Plays().Entries().size()},
                      {"dropped", store.Plays().Dropped()},
                      {"languages", perLanguage},
                      {"lines", lines}};
    return out;
}

// The data folder must exist (or be creatable) and take a file.
bool Writable(const std::string& dir, std::string& why) {
    PosixFileSystem fs;
    if (int rc = fs.MakeDirs(dir)) {
        why = std::strerror(rc);
        return false;
    }
    // The probe is a temp file of its own, removed again when it goes out of scope.
    TempFile probe(fs, dir + "/.brimvale-write-probe");
    int rc = probe.Open();
    if (rc == 0) rc = probe.Write("x");
    if (rc == 0) rc = probe.Finish();
    if (rc) why = std::strerror(rc);
    return rc == 0;
}

bool CopyFile(const std::string& from, const std::string& to, std::string& why) {
    PosixFileSystem fs;
    std::string bytes;
    int rc = fs.ReadWholeFile(from, bytes, 64u << 20);
    if (rc == ENOENT) return true;
    if (rc == 0) rc = TempFile::WriteWhole(fs, to, bytes);
    if (rc) why = from + ": " + RegularFile::Why(rc, 64u << 20);
    return rc == 0;
}
int MissingValue(const std::string& option) {
    std::fprintf(stderr, "brimvale-save: %s needs a value\n", option.c_str());
    return Usage();
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// After a migration the legacy files are left as they were: one line says they no longer count.
void SayUnreadLegacy(PlayerPrefsManager& store) {
    const auto unread = store.UnreadLegacyFiles();
    if (unread.empty()) return;
    std::string names;
    for (const auto& n : unread)
        names += (names.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "brimvale-save: legacy %s %s %s no longer read\n",
                 unread.size() == 1 ? "file" : "files", names.c_str(), unread.size() == 1 ? "is" : "are");
}

// One line per backup, oldest first: its name and whose data it holds.
void ListBackups(PlayerPrefsManager& store) {
    for (const auto& name : CloudBackup::List(store)) {
        auto source = CloudBackup::SourceOf(store, name);
        const char* what = !source ? "unreadable"
                           : *source == CloudBackup::Source::Cloud
                               ? "cloud: the cloud's data, kept before this device's replaced it"
                               : "device: this device's data, kept before the cloud's replaced it";
        std::cout << name << "  " << what << "\n";
    }
}
} // namespace

int Main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string contentDir = DefaultContentDir();
    std::string settingsPath;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--settings" && i + 1 < argc)
            settingsPath = argv[++i];
        else if (a == "--content" && i + 1 < argc)
            contentDir = argv[++i];
        else if (a == "--settings" || a == "--content")
            return MissingValue(a);
        else if (a == "--verbose")
            verbose = true;
        else if (a == "-h" || a == "--help")
            return Usage();
        else if (a == "--version")
            return Version();
        else
            args.push_back(a);
    }
    if (args.empty()) return Usage();
    Log::SetEnabled(false); // lines reach stderr through the sink, and only with --verbose
    Log::SetSink([verbose](std::string_view line) {
        if (verbose) std::cerr << line << "\n";
    });
    if (settingsPath.empty()) settingsPath = contentDir + "/settings.json";
    Settings settings = Settings::Load(settingsPath, Settings::UserSettingsPath());
    if (!settings.HasValidSecureKeys()) {
        std::fprintf(stderr, "brimvale-save: no valid secure keys in %s\n", settingsPath.c_str());
        return 1;
    }
    PosixFileSystem fs;
    GameContent content(contentDir);
    if (args[0] == "dump" && args.size() <= 2) {
        std::string dir = args.size() == 2 ? args[1] : DefaultDataDir();
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            std::fprintf(stderr, "brimvale-save: no data folder at %s\n", dir.c_str());
            return 1;
        }
        // The store starts as in the game, but on a view that refuses every write: whatever a start would
        // repair (a torn file moved aside, a migration run again) happens in memory only, so the dump
        // shows what the game would read and the folder stays as support found it.
        ReadOnlyFileSystem readOnly(fs);
        std::unique_ptr<PlayerPrefsManager> started;
        try {
            started = std::make_unique<PlayerPrefsManager>(readOnly, dir, settings, content.Env());
        } catch (const StorageError& e) {
            // The game stops its start on such a file, so there is nothing it would read to show.
            std::fprintf(stderr, "brimvale-save: %s: unreadable: %s\n", e.Path().c_str(), e.Reason().c_str());
            std::fprintf(
                stderr, "brimvale-save: the game does not start on this folder until it can read the file\n");
            return 3;
        }
        PlayerPrefsManager& store = *started;
        std::cout << Dump(store).dump(2) << "\n";
        SayUnreadLegacy(store);
        const auto problems = store.VerifyFiles();
        for (const auto& p : problems)
            std::fprintf(stderr, "brimvale-save: %s/%s: %s\n", dir.c_str(), p.file.c_str(), p.why.c_str());
        if (!problems.empty()) {
            std::fprintf(
                stderr, "brimvale-save: %zu damaged file(s), left as they are: repairing is the game's job\n",
                problems.size());
            return 3;
        }
        return 0;
    }
    if ((args[0] == "backups" && args.size() <= 2) ||
        (args[0] == "restore" && args.size() >= 2 && args.size() <= 3)) {
        const bool restore = args[0] == "restore";
        std::string dir = args.size() == (restore ? 3u : 2u) ? args.back() : DefaultDataDir();
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            std::fprintf(stderr, "brimvale-save: no data folder at %s\n", dir.c_str());
            return 1;
        }
        // Starting the store may write (a repair, a migration): the folder must not be in use.
        DataFolderLock lock(fs, dir);
        PlayerPrefsManager store(fs, dir, settings, content.Env());
        if (!restore) {
            ListBackups(store);
            return 0;
        }
        std::string why;
        if (!CloudBackup::Restore(store, args[1], why)) {
            std::fprintf(stderr, "brimvale-save: cannot restore %s: %s\n", args[1].c_str(), why.c_str());
            return 1;
        }
        std::cout << Dump(store).dump(2) << "\n";
        return 0;
    }
    if (args[0] == "migrate" && args.size() == 3) {
        const std::string& legacy = args[1];
        const std::string& dir = args[2];
        if (!IsFolder(legacy)) {
            std::fprintf(stderr, "brimvale-save: no legacy folder at %s\n", legacy.c_str());
            return 1;
        }
        // Before anything is written into the folder, the folder must not be in use.
        DataFolderLock lock(fs, dir);
        std::string why;
        if (!Writable(dir, why)) {
            std::fprintf(stderr, "brimvale-save: cannot write to data folder %s: %s\n", dir.c_str(),
                         why.c_str());
            return 1;
        }
        // The game finds its legacy files in its data folder: put copies there (the originals stay as they
        // are), unless the folder already has legacy files of its own.
        bool hasOwn = false;
        for (const char* f : {"userInfo.bin", "collecting.bin", "adInfo.bin"})
            hasOwn |= fs.Exists(dir + "/" + f);
        if (hasOwn)
            std::fprintf(stderr, "brimvale-save: %s already holds legacy files; using those\n", dir.c_str());
        for (const char* f : {"userInfo.bin", "collecting.bin", "adInfo.bin"}) {
            if (hasOwn) break;
            if (!CopyFile(legacy + "/" + f, dir + "/" + f, why)) {
                std::fprintf(stderr, "brimvale-save: cannot copy legacy file %s\n", why.c_str());
                return 1;
            }
        }
        std::vector<std::string> failures;
        Log::SetSink([&](std::string_view line) {
            if (verbose) std::cerr << line << "\n";
            if (line.find("SAVE FAIL") != std::string_view::npos) failures.emplace_back(line);
        });
        PlayerPrefsManager store(fs, dir, settings, content.Env());
        if (!failures.empty() || !store.Save().Load<bool>("migrateDone").value_or(false)) {
            std::fprintf(stderr, "brimvale-save: migration into %s did not complete\n", dir.c_str());
            for (const auto& f : failures)
                std::fprintf(stderr, "  %s\n", f.c_str());
            return 1;
        }
        std::cout << Dump(store).dump(2) << "\n";
        return 0;
    }
    return Usage();
}

int main(int argc, char** argv) {
    // A file of the folder the system will not read stops every command, the store's start included.
    try {
        return Main(argc, argv);
    } catch (const StorageError& e) {
        std::fprintf(stderr, "brimvale-save: %s\n", e.what());
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brimvale-save: %s\n", e.what());
        return 1;
    }
}
