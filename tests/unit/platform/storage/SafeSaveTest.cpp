// Saves on a real folder where someone else (a sync peer, another program) planted links and odd
// entries: nothing outside the folder is ever written, and nothing but a regular file is replaced.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "LogCapture.h"
#include "MemoryFileSystem.h"
#include "platform/storage/JsonFileStore.h"
#include "platform/storage/PosixFileSystem.h"
#include "platform/storage/StorageError.h"
#include "platform/storage/TempFile.h"

namespace fsys = std::filesystem;

namespace {
struct Folder {
    fsys::path root = fsys::temp_directory_path() / ("bv-safe-" + std::to_string(::getpid()));
    fsys::path dir = root / "data", victim = root / "victim.txt";
    Folder() {
        fsys::remove_all(root);
        fsys::create_directories(dir);
        std::ofstream(victim) << "not the game's";
    }
    ~Folder() { fsys::remove_all(root); }
    std::string Victim() const {
        std::ifstream in(victim);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Temps() const {
        std::vector<std::string> out;
        for (const auto& e : fsys::directory_iterator(dir))
            if (e.path().filename().string().find(".tmp-") != std::string::npos)
                out.push_back(e.path().filename().string());
        return out;
    }
};

const nlohmann::ordered_json kFirst{{"n", 1}}, kSecond{{"n", 2}};
} // namespace

TEST(SafeSaveTest, APlantedLinkOrOddEntryIsNeitherFollowedNorReplaced) {
    struct Case {
        const char* what;
        const char* planted; // the name of the planted entry in the folder
        std::function<void(const Folder&, const fsys::path&)> plant;
        bool saves; // whether the save can go on around it
    };
    auto link = [](const Folder& f, const fsys::path& at) { fsys::create_symlink(f.victim, at); };
    const Case cases[] = {
        {"a link at the temp name of old", "f.txt.tmp", link, true},
        {"a link at the file", "f.txt", link, false},
        {"a link at the backup", "f.txt.bak", link, false},
        {"a folder at the file", "f.txt",
         [](const Folder&, const fsys::path& at) { fsys::create_directory(at); }, false},
        {"a FIFO at the backup", "f.txt.bak",
         [](const Folder&, const fsys::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Folder f;
        PosixFileSystem fs;
        JsonFileStore store(fs, f.dir.string());
        const fsys::path at = f.dir / c.planted;
        const bool plantsTheFile = std::string(c.planted) == "f.txt";
        // The file is there already unless the planted entry takes its place.
        if (!plantsTheFile) {
            ASSERT_TRUE(store.Write("f.txt", kFirst));
        }
        c.plant(f, at);
        const auto kindBefore = fsys::symlink_status(at).type();

        EXPECT_EQ(store.Write("f.txt", kSecond), c.saves);
        EXPECT_EQ(f.Victim(), "not the game's");
        EXPECT_EQ(fsys::symlink_status(at).type(), kindBefore);
        EXPECT_TRUE(f.Temps().empty());
        if (c.saves) {
            EXPECT_EQ(store.Read("f.txt"), kSecond);
        } else {
            EXPECT_TRUE(log.Contains("SAVE FAIL"));
            EXPECT_TRUE(log.Contains("not a regular file"));
        }
        if (!plantsTheFile && !c.saves) {
            // The good copy stays where it was.
            JsonFileStore reader(fs, f.dir.string());
            std::string text;
            ASSERT_EQ(fs.ReadWholeFile((f.dir / "f.txt").string(), text, 1 << 20), 0);
            EXPECT_EQ(JsonFileStore::Decode(text), kFirst);
        }
    }
}

TEST(SafeSaveTest, AWholeFileWriteNeverFollowsALinkAtItsTempNames) {
    // The downloaded videos and the save tool's copies write through this one function.
    Folder f;
    PosixFileSystem fs;
    const std::string target = (f.dir / "crossVideo.mp4").string();
    fsys::create_symlink(f.victim, target + ".tmp");
    // The names this process tries next, however far its counter is.
    for (int n = 0; n < 8; ++n)
        fsys::create_symlink(f.victim,
                             target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    ASSERT_EQ(TempFile::WriteWhole(fs, target, "video bytes"), 0);
    EXPECT_EQ(f.Victim(), "not the game's");
    std::string text;
    ASSERT_EQ(fs.ReadWholeFile(target, text, 100), 0);
    EXPECT_EQ(text, "video bytes");

    fsys::remove(target);
    fsys::create_symlink(f.victim, target);
    EXPECT_NE(TempFile::WriteWhole(fs, target, "more bytes"), 0);
    EXPECT_EQ(f.Victim(), "not the game's");
    EXPECT_TRUE(fsys::is_symlink(target));
}

TEST(SafeSaveTest, TwoStoresOnOneFolderNeverShareATempFile) {
    // Each write has a file of its own, so one writer's rename never takes another's half-written file.
    MemoryFileSystem fs;
    fs.MakeDirs("/d");
    JsonFileStore a(fs, "/d"), b(fs, "/d");
    TempFile first(fs, "/d/f.txt"), second(fs, "/d/f.txt");
    ASSERT_EQ(first.Open(), 0);
    ASSERT_EQ(second.Open(), 0);
    EXPECT_NE(first.Path(), second.Path());
    ASSERT_TRUE(a.Write("f.txt", kFirst));
    ASSERT_TRUE(b.Write("f.txt", kSecond));
    EXPECT_EQ(a.Read("f.txt"), kSecond);
}

TEST(SafeSaveTest, TempFilesAKilledProcessLeftAreRemovedAfterASave) {
    Folder f;
    PosixFileSystem fs;
    const fsys::path old = f.dir / "f.txt.tmp-99999-0", fresh = f.dir / "f.txt.tmp-99999-1",
                     other = f.dir / "g.txt.tmp-99999-0";
    for (const auto& p : {old, fresh, other})
        std::ofstream(p) << "half a save";
    // Two hours untouched: a process that was killed mid-save.
    const time_t then = ::time(nullptr) - 2 * TempFile::kStaleSeconds;
    const struct utimbuf times { then, then };
    ASSERT_EQ(::utime(old.c_str(), &times), 0);
    ASSERT_EQ(::utime(other.c_str(), &times), 0);
    JsonFileStore store(fs, f.dir.string());
    ASSERT_TRUE(store.Write("f.txt", kFirst));
    EXPECT_FALSE(fsys::exists(old));
    // A write still in flight (a sync peer's), and another file's leftovers, are not this save's to remove.
    EXPECT_TRUE(fsys::exists(fresh));
    EXPECT_TRUE(fsys::exists(other));
}

TEST(SafeSaveTest, OnlyAMissingFileReadsAsAbsent) {
    struct Case {
        const char* file;
        int err;
        const char* reason;
    };
    const Case cases[] = {
        {"f.txt", EACCES, "Permission denied"},
        {"f.txt", EIO, "Input/output error"},
        {"f.txt.bak", EACCES, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.reason);
        LogCapture log;
        MemoryFileSystem fs;
        fs.MakeDirs("/d");
        JsonFileStore writer(fs, "/d");
        ASSERT_TRUE(writer.Write("f.txt", kFirst));
        ASSERT_TRUE(writer.Write("f.txt", kSecond));
        // The main copy is cut short, so the backup is read too.
        if (std::string(c.file) == "f.txt.bak") fs.Put("/d/f.txt", "{\"n\":");
        fs.FailReads(std::string("/d/") + c.file, c.err);
        const auto paths = fs.Paths();

        JsonFileStore strict(fs, "/d", JsonFileStore::Unreadable::Stop);
        try {
            strict.Read("f.txt");
            ADD_FAILURE() << "read as absent";
        } catch (const StorageError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("cannot read /d/") + c.file + ": " + c.reason);
        }
        EXPECT_EQ(fs.Paths(), paths);
        // A store that may skip it (a cache, the window size) still never moves it aside.
        JsonFileStore lenient(fs, "/d");
        lenient.Read("f.txt");
        EXPECT_TRUE(log.Contains(std::string("cannot read /d/") + c.file));
    }
}
