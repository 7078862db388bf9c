// The real game and save tool as processes on one data folder: a second one stops while the first holds
// the folder, and a start that cannot go on says why and leaves the folder as it was.
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fsys = std::filesystem;

namespace {
// A fresh temporary root for one test, deleted with everything in it when the object goes out of
// scope. The constructor makes `config` but not `data`, so the first program run on the folder
// starts without one.
struct Folder {
    fsys::path root;
    Folder() {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer rather than a
        // literal.
        std::string t = (fsys::temp_directory_path() / "bv-folder-XXXXXX").string();
        root = ::mkdtemp(t.data());
        fsys::create_directories(root / "config");
    }
    ~Folder() { fsys::remove_all(root); }
    std::string Data() const { return (root / "data").string(); }
    // Spawn sets XDG_CONFIG_HOME to `root/config`, and this path has to lie under that directory
    // for a spawned game to pick the file up.
    std::string UserSettings() const { return (root / "config" / "brimvale" / "settings.json").string(); }
};

// A child running `args` with the player's settings under `config`; its stderr goes to `errFd` when given.
pid_t Spawn(const std::vector<std::string>& args, const fsys::path& config, int errFd = -1) {
    // The parent gets the child's pid, or -1 if the fork failed, and has to reap the child itself
    // with waitpid.
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(errFd >= 0 ? errFd : null, 2);
        // The pointers borrow from `args`, which stays alive in the child's copy of memory until
        // execv replaces it. execv also needs the closing null entry to find the end of the list.
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

struct Outcome {
    // Stays -1 when no pipe could be made, so a run that never started is not taken for a success.
    int code = -1;
    std::string err;
};

// Runs `args` to its end.
Outcome RunToEnd(const std::vector<std::string>& args, const fsys::path& config) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    pid_t pid = Spawn(args, config, fds[1]);
    ::close(fds[1]);
    Outcome out;
    char buf[4096];
    // Reads to end of file before waiting: a child that filled the pipe would block on its write
    // and never exit. End of file only comes because the parent has closed its own write end
    // above.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        out.err.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit keeps its own code, and a death by signal becomes 128 plus the signal number, as in
    // a shell: SIGSEGV (11) gives 139.
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return out;
}

std::vector<std::string> Game(const std::string& data, int levels) {
    return {BV_GAME,      "--headless",           "--lang",     "en-US",
            "--autoplay", std::to_string(levels), "--data-dir", data};
}

// True once `pid` holds an exclusive flock on `path`, read from /proc/locks without touching the lock.
bool HoldsLock(pid_t pid, const std::string& path) {
    struct stat st {};
    // The lock file may not exist yet while the game is still starting, which counts as not held.
    if (::stat(path.c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    // A line looks like `1: FLOCK ADVISORY WRITE 1234 08:01:5678 0 EOF`. A process still waiting
    // for a lock has `->` in second place, so its `kind` does not match and it is passed over.
    for (std::string line; std::getline(locks, line);) {
        std::istringstream in(line);
        std::string n, kind, mode, access, dev;
        long holder = 0;
        in >> n >> kind >> mode >> access >> holder >> dev;
        if (kind != "FLOCK" || access != "WRITE" || holder != pid) continue;
        // The inode is what follows the last colon, 5678 in `08:01:5678`.
        if (dev.substr(dev.rfind(':') + 1) == std::to_string(st.st_ino)) return true;
    }
    return false;
}

// Every file of a folder and its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> out;
    // With an error code, a folder that cannot be opened gives an empty map instead of an
    // exception.
    std::error_code ec;
    for (const auto& e : fsys::directory_iterator(dir, ec)) {
        std::string bytes;
        // Anything but a regular file is recorded by name with empty bytes. Opening a FIFO here
        // would block for want of a writer.
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        out[e.path().filename().string()] = bytes;
    }
    return out;
}

// The English record in the folder, as brimvale-save reads it.
nlohmann::json EnglishRecord(const Folder& f) {
    // Spawn discards stdout, which is where the dump arrives, so this forks on its own with stdout
    // on the pipe.
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_CONFIG_HOME", (f.root / "config").c_str(), 1);
        ::dup2(fds[1], 1);
        ::execl(BV_SAVE_TOOL, BV_SAVE_TOOL, "dump", f.Data().c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    // Parsing without exceptions turns bad output into a discarded value. The function then
    // returns a JSON null, which fails the callers' is_object check.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("userInfo")) return nullptr;
    return doc["userInfo"]["English"];
}
} // namespace

TEST(DataFolderTest, ASecondProcessOnTheFolderStopsAndTheFirstLosesNothing) {
    Folder f;
    const int levels = 6;
    pid_t first = Spawn(Game(f.Data(), levels), f.root / "config");
    ASSERT_GT(first, 0);
    // Wait for the first game to hold the folder, then hold it still there while the others try.
    const std::string lock = f.Data() + "/brimvale.lock";
    bool held = false;
    // Up to 20000 tries with a millisecond's sleep between them, so at least 20 seconds. waitpid
    // with WNOHANG returns 0 as long as the child is running.
    for (int i = 0; i < 20000 && !held; ++i) {
        held = HoldsLock(first, lock);
        if (!held) {
            ASSERT_EQ(::waitpid(first, nullptr, WNOHANG), 0)
                << "the first game ended without locking the folder";
            ::usleep(1000);
        }
    }
    ASSERT_TRUE(held);
    // A stopped process keeps its open files and so its lock, but writes nothing. Any difference
    // between snapshots must then come from one of the other processes.
    ASSERT_EQ(::kill(first, SIGSTOP), 0);
    int status = 0;
    // WUNTRACED lets waitpid report a stop as well as an exit. The snapshot has to wait for this,
    // as the signal may take effect after kill returns.
    ASSERT_EQ(::waitpid(first, &status, WUNTRACED), first);
    ASSERT_TRUE(WIFSTOPPED(status));
    const auto before = Snapshot(f.Data());

    const std::string busy = "Brimvale is already running with this save folder (" + f.Data() + ")";
    std::filesystem::create_directories(f.root / "legacy");
    const struct {
        const char* what;
        std::vector<std::string> args;
    } others[] = {
        {"a second game", Game(f.Data(), levels)},
        {"brimvale-save restore", {BV_SAVE_TOOL, "restore", "any-backup", f.Data()}},
        {"brimvale-save migrate", {BV_SAVE_TOOL, "migrate", (f.root / "legacy").string(), f.Data()}},
    };
    for (const auto& o : others) {
        SCOPED_TRACE(o.what);
        Outcome out = RunToEnd(o.args, f.root / "config");
        EXPECT_NE(out.code, 0);
        EXPECT_NE(out.err.find(busy), std::string::npos) << out.err;
        EXPECT_EQ(Snapshot(f.Data()), before);
    }

    ASSERT_EQ(::kill(first, SIGCONT), 0);
    // Without WUNTRACED this returns only when the game has ended, which also reaps it.
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Everything the first game's autoplay cleared is stored: each level and its three coins.
    nlohmann::json english = EnglishRecord(f);
    ASSERT_TRUE(english.is_object());
    EXPECT_EQ(english["lastSL"]["levelIdx"], levels);
    // With 6 levels this is 200 + 18 = 218.
    EXPECT_EQ(english["coin"], 200 + 3 * levels);
}

TEST(DataFolderTest, AStartThatCannotGoOnSaysWhyAndLeavesTheFolderAsItWas) {
    struct Case {
        const char* what;
        // `spoil` runs on a folder that a successful game has already filled, and `mend` must undo
        // it exactly, since the saved record is read afterwards.
        std::function<void(const Folder&)> spoil, mend;
        std::string (*message)(const Folder&);
    };
    const Case cases[] = {
        {"user settings not JSON",
         [](const Folder& f) {
             fsys::create_directories(fsys::path(f.UserSettings()).parent_path());
             // The JSON ends where a value should begin.
             std::ofstream(f.UserSettings()) << "{\"feedbackAddress\": ";
         },
         [](const Folder& f) { fsys::remove(f.UserSettings()); },
         [](const Folder& f) { return "brimvale: settings file " + f.UserSettings() + ": cut short"; }},
        {"user settings changing the keys",
         [](const Folder& f) {
             fsys::create_directories(fsys::path(f.UserSettings()).parent_path());
             // This one is well-formed JSON, so the refusal has to come from the key it sets.
             std::ofstream(f.UserSettings()) << R"({"storage": {"securePrivateKey": "another"}})";
         },
         [](const Folder& f) { fsys::remove(f.UserSettings()); },
         [](const Folder& f) {
             return "brimvale: settings file " + f.UserSettings() + ": may not change /storage";
         }},
        {"a save file the system will not read",
         [](const Folder& f) {
             // The real file waits outside the data folder, where Snapshot does not look, until
             // `mend` moves it back.
             fsys::rename(f.Data() + "/collection.txt", f.root / "collection.txt");
             ASSERT_EQ(::mkfifo((f.Data() + "/collection.txt").c_str(), 0600), 0);
         },
         [](const Folder& f) {
             fsys::remove(f.Data() + "/collection.txt");
             fsys::rename(f.root / "collection.txt", f.Data() + "/collection.txt");
         },
         [](const Folder& f) {
             return "brimvale: cannot read " + f.Data() + "/collection.txt: not a regular file";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        ASSERT_EQ(RunToEnd(Game(f.Data(), 2), f.root / "config").code, 0);
        c.spoil(f);
        // Taken after the spoiling, so the damage itself is part of what the failed start must
        // leave alone.
        const auto before = Snapshot(f.Data());
        Outcome out = RunToEnd(Game(f.Data(), 2), f.root / "config");
        EXPECT_EQ(out.code, 1);
        EXPECT_NE(out.err.find(c.message(f)), std::string::npos) << out.err;
        EXPECT_EQ(Snapshot(f.Data()), before);
        // Once mended, the player's progress is all there.
        c.mend(f);
        nlohmann::json english = EnglishRecord(f);
        ASSERT_TRUE(english.is_object());
        EXPECT_EQ(english["lastSL"]["levelIdx"], 2);
    }
}

TEST(DataFolderTest, ADataFolderThatCannotBeMadeStopsTheStart) {
    Folder f;
    // A regular file in the middle of a path makes it impossible to create a directory below it,
    // whatever the user's permissions.
    std::ofstream(f.root / "a-file") << "x";
    const std::string under = (f.root / "a-file" / "data").string();
    Outcome out = RunToEnd(Game(under, 1), f.root / "config");
    EXPECT_EQ(out.code, 1);
    // The text stops at the colon because the reason after it is not checked.
    EXPECT_NE(out.err.find("brimvale: cannot use data folder " + under + ": "), std::string::npos) << out.err;
    // Here the data folder path itself names an existing file.
    out = RunToEnd(Game((f.root / "a-file").string(), 1), f.root / "config");
    EXPECT_EQ(out.code, 1);
    EXPECT_NE(out.err.find("not a folder"), std::string::npos) << out.err;
}
