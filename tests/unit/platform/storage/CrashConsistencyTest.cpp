// Every crash point of a series of saves, under three disk models: the file must read back as the last
// acknowledged save or the one in flight, never as something older, torn or missing.
#include <cstdio>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "MemoryFileSystem.h"
#include "platform/storage/JsonFileStore.h"

namespace {
using Model = MemoryFileSystem::Model;

nlohmann::ordered_json Doc(int n) {
    // Long enough that a torn write cuts through the middle of a value.
    return nlohmann::ordered_json{{"n", n}, {"pad", std::string(64 + n, 'x')}};
}

// The writer without a kept backup: what a plain temp-file-and-rename save does.
bool PlainRenameWrite(FileSystem& fs, const std::string& dir, const std::string& name,
                      const nlohmann::ordered_json& doc) {
    std::string path = dir + "/" + name, tmp = path + ".tmp";
    int h = -1;
    if (fs.CreateNew(tmp, h)) return false;
    bool ok = fs.Write(h, JsonFileStore::Encode(doc)) == 0 && fs.Fsync(h) == 0;
    ok = fs.Close(h) == 0 && ok;
    return ok && fs.Rename(tmp, path) == 0 && fs.FsyncDir(dir) == 0;
}

struct Outcome {
    size_t prefixes = 0, disks = 0, failures = 0;
};

// Runs `saves` writes of Doc(1..saves) after Doc(0) is durable, then checks every rebuilt disk.
Outcome Exhaust(Model model, bool plain, int saves = 6) {
    MemoryFileSystem fs;
    fs.MakeDirs("/d");
    JsonFileStore store(fs, "/d");
    EXPECT_TRUE(store.Write("f.txt", Doc(0)));
    fs.StartRecording();
    for (int i = 1; i <= saves; ++i) {
        fs.SetStep(i);
        bool ok = plain ? PlainRenameWrite(fs, "/d", "f.txt", Doc(i)) : store.Write("f.txt", Doc(i));
        EXPECT_TRUE(ok);
    }
    const auto& log = fs.Log();
    Outcome out;
    for (size_t k = 0; k <= log.size(); ++k) {
        // Saves whose every operation is in the prefix are acknowledged.
        int inFlight = k < log.size() ? log[k].step : saves + 1;
        int acked = inFlight - 1;
        int variants = model == Model::Hostile ? fs.HostileVariants(k) : 1;
        ++out.prefixes;
        for (int v = 0; v < variants; ++v) {
            MemoryFileSystem disk = fs.Rebuild(k, model, v);
            JsonFileStore reader(disk, "/d");
            auto doc = reader.Read("f.txt");
            ++out.disks;
            int n = doc && doc->contains("n") ? (*doc)["n"].get<int>() : -1;
            bool good = doc && (n == acked || n == inFlight) && *doc == Doc(n);
            if (!good) ++out.failures;
        }
    }
    return out;
}

void PrintRow(const char* design, const char* model, const Outcome& o) {
    std::printf("| %-22s | %-13s | %8zu | %8zu | %8zu |\n", design, model, o.prefixes, o.disks, o.failures);
}
} // namespace

TEST(CrashConsistencyTest, EveryCrashPointUnderEveryModelReadsAcknowledgedOrInFlight) {
    LogCapture quiet;
    std::printf("| %-22s | %-13s | %8s | %8s | %8s |\n", "design", "model", "prefixes", "disks", "failures");
    const std::pair<Model, const char*> models[] = {{Model::ProcessCrash, "process crash"},
                                                    {Model::PowerLoss, "power loss"},
                                                    {Model::Hostile, "hostile"}};
    for (auto [model, name] : models) {
        Outcome o = Exhaust(model, false);
        PrintRow("backup + check value", name, o);
        EXPECT_GT(o.prefixes, 40u);
        EXPECT_EQ(o.failures, 0u) << name;
    }
}

TEST(CrashConsistencyTest, HostileModelCatchesAPlainRenameSave) {
    // The model has teeth: without the kept backup, a rename that lands before its data loses the file.
    LogCapture quiet;
    Outcome crash = Exhaust(Model::ProcessCrash, true);
    Outcome power = Exhaust(Model::PowerLoss, true);
    Outcome hostile = Exhaust(Model::Hostile, true);
    PrintRow("plain rename (control)", "process crash", crash);
    PrintRow("plain rename (control)", "power loss", power);
    PrintRow("plain rename (control)", "hostile", hostile);
    EXPECT_EQ(crash.failures, 0u);
    EXPECT_EQ(power.failures, 0u);
    EXPECT_GT(hostile.failures, 0u);
}

struct FaultCase {
    int err;
    bool every;
};

class IoErrorTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(IoErrorTest, FailedSaveIsReportedAndThePreviousOneStillLoads) {
    // Find how many operations one save takes, then fail each of them in turn.
    int opsPerSave;
    {
        MemoryFileSystem fs;
        JsonFileStore s(fs, "/d");
        s.Write("f.txt", Doc(0));
        fs.StartRecording();
        s.Write("f.txt", Doc(1));
        opsPerSave = static_cast<int>(fs.Log().size());
    }
    ASSERT_GE(opsPerSave, 7);
    for (int n = 0; n < opsPerSave; ++n) {
        LogCapture log;
        MemoryFileSystem fs;
        JsonFileStore store(fs, "/d");
        ASSERT_TRUE(store.Write("f.txt", Doc(0)));
        fs.StartRecording();
        fs.FailAt(n, GetParam().err, GetParam().every);
        EXPECT_FALSE(store.Write("f.txt", Doc(1))) << "op " << n;
        EXPECT_TRUE(log.Contains("SAVE FAIL /d/f.txt")) << "op " << n;
        EXPECT_FALSE(fs.FsyncRetried());
        // The disk as it stands, and after a power loss, still holds a whole save.
        for (Model m : {Model::ProcessCrash, Model::PowerLoss}) {
            MemoryFileSystem disk = fs.Rebuild(fs.Log().size(), m);
            JsonFileStore reader(disk, "/d");
            auto doc = reader.Read("f.txt");
            ASSERT_TRUE(doc) << "op " << n;
            EXPECT_TRUE(*doc == Doc(0) || *doc == Doc(1)) << "op " << n;
        }
        // The game goes on saving: once the fault clears, or never while it persists.
        bool next = store.Write("f.txt", Doc(2));
        EXPECT_EQ(next, !GetParam().every) << "op " << n;
        EXPECT_FALSE(fs.FsyncRetried());
        JsonFileStore reader(fs, "/d");
        auto doc = reader.Read("f.txt");
        ASSERT_TRUE(doc);
        if (!GetParam().every) {
            EXPECT_EQ(*doc, Doc(2));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, IoErrorTest,
                         ::testing::Values(FaultCase{ENOSPC, false}, FaultCase{ENOSPC, true},
                                           FaultCase{EIO, false}, FaultCase{EIO, true}),
                         [](const auto& info) {
                             return std::string(info.param.err == ENOSPC ? "ENOSPC" : "EIO") +
                                    (info.param.every ? "Always" : "Once");
                         });
