/*
 * Tests stored preferences in three layers: PlainPrefs keeps values in a file system, SecurePrefs
 * adds a check entry beside each value it stores through PlainPrefs, and Settings merges a shipped
 * file with the user's own. The preference tests share one MemoryFileSystem between successive
 * objects, which stands for closing and reopening the game. Values cross from one PlainPrefs to
 * the next only once they have been flushed.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "MemoryFileSystem.h"
#include "platform/storage/PlainPrefs.h"
#include "platform/storage/SecurePrefs.h"
#include "platform/storage/Settings.h"

namespace {
// The tamper test must set the same keys when writing and when reading back, or even untouched
// values would fail their check.
const std::vector<std::string> kKeys = {"aaaaaaa1", "bbbbbbb2", "ccccccc3", "ddddddd4", "eeeeeee5"};
}

TEST(PlainPrefsTest, ValuesPersistOnFlushAndDeleteAllClearsTheDisk) {
    MemoryFileSystem fs;
    {
        PlainPrefs p(fs, "/d");
        EXPECT_FALSE(p.HasKey("n"));
        p.SetInt("n", 5);
        p.SetString("s", "héllo");
        EXPECT_EQ(p.GetInt("n"), 5);
        EXPECT_EQ(p.GetInt("s", -1), -1); // a string is not an integer
        // The mismatch works the other way round too: an integer read as a string gives the
        // default.
        EXPECT_EQ(p.GetString("n", "def"), "def");
        EXPECT_TRUE(p.Flush());
    }
    {
        PlainPrefs p(fs, "/d");
        EXPECT_EQ(p.GetInt("n"), 5);
        EXPECT_EQ(p.GetString("s"), "héllo");
        // No Flush follows, yet the next object finds nothing, so DeleteAll has to reach the disk
        // by itself.
        EXPECT_TRUE(p.DeleteAll());
    }
    PlainPrefs p(fs, "/d");
    EXPECT_FALSE(p.HasKey("n"));
    EXPECT_FALSE(p.HasKey("s"));
}

TEST(PlainPrefsTest, UnflushedValuesAreNotOnDisk) {
    MemoryFileSystem fs;
    {
        PlainPrefs p(fs, "/d");
        // The object goes out of scope without a Flush, and its destructor must not write the
        // value.
        p.SetInt("n", 5);
    }
    PlainPrefs p(fs, "/d");
    EXPECT_FALSE(p.HasKey("n"));
}

// A plain function pointer is enough because the lambdas below capture nothing.
struct TamperCase {
    const char* name;
    void (*tamper)(PlainPrefs&);
};

class SecurePrefsTamperTest : public ::testing::TestWithParam<TamperCase> {};

TEST_P(SecurePrefsTamperTest, TamperedValueReadsAsTheDefault) {
    MemoryFileSystem fs;
    {
        PlainPrefs plain(fs, "/d");
        SecurePrefs secure(plain, "private");
        secure.SetSecretKeys(kKeys);
        secure.SetInt("Sound", 1);
        secure.SetInt("Tutorial", 4);
        secure.SetString("coinAdTime", "2024-03-09T18:45:30");
        // The change goes through the plain layer, underneath SecurePrefs, so no matching check
        // value is written for it. The Flush then carries it to the objects that read it back.
        GetParam().tamper(plain);
        plain.Flush();
    }
    PlainPrefs plain(fs, "/d");
    SecurePrefs secure(plain, "private");
    secure.SetSecretKeys(kKeys);
    EXPECT_EQ(secure.GetInt("Tutorial", 0), 0);
    // A value that fails its check counts as missing, not merely as zero.
    EXPECT_FALSE(secure.HasKey("Tutorial"));
    // Untouched neighbours still verify.
    EXPECT_EQ(secure.GetInt("Sound", 9), 1);
    EXPECT_EQ(secure.GetString("coinAdTime", ""), "2024-03-09T18:45:30");
}

// CheckFromAnotherKey first sets Tutorial to 1, the value Sound holds, and then copies Sound's
// check. Value and check now agree, so the entry can be refused only if the check also depends on
// the key's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, SecurePrefsTamperTest,
    ::testing::Values(TamperCase{"ValueChanged", [](PlainPrefs& p) { p.SetInt("Tutorial", 40); }},
                      TamperCase{"CheckRemoved", [](PlainPrefs& p) { p.DeleteKey("Tutorial.check"); }},
                      TamperCase{"CheckFromAnotherKey",
                                 [](PlainPrefs& p) {
                                     p.SetInt("Tutorial", 1);
                                     p.SetString("Tutorial.check", p.GetString("Sound.check"));
                                 }},
                      TamperCase{"TypeChanged", [](PlainPrefs& p) { p.SetString("Tutorial", "4"); }},
                      TamperCase{"CheckGarbled", [](PlainPrefs& p) { p.SetString("Tutorial.check", "00"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SecurePrefsTest, OtherSecretKeysDoNotVerify) {
    MemoryFileSystem fs;
    PlainPrefs plain(fs, "/d");
    SecurePrefs a(plain, "private");
    a.SetSecretKeys(kKeys);
    a.SetInt("Tutorial", 4);
    SecurePrefs b(plain, "private");
    auto other = kKeys;
    // One changed key out of five is enough to make the stored value fail its check.
    other[4] = "zzzzzzz9";
    b.SetSecretKeys(other);
    EXPECT_EQ(b.GetInt("Tutorial", 0), 0);
    SecurePrefs c(plain, "another");
    c.SetSecretKeys(kKeys);
    EXPECT_EQ(c.GetInt("Tutorial", 0), 0);
    // The failed reads through b and c must not have erased or altered the entry.
    EXPECT_EQ(a.GetInt("Tutorial", 0), 4);
}

TEST(SettingsTest, ShippedSettingsHaveValidKeysAndUserFileOverrides) {
    namespace fsys = std::filesystem;
    fsys::path dir = fsys::temp_directory_path() / ("bv-settings-" + std::to_string(::getpid()));
    fsys::create_directories(dir / "brimvale");
    { std::ofstream(dir / "brimvale" / "settings.json") << R"({"feedbackAddress":"mailto:me@example.org"})"; }
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    // The user's path follows XDG_CONFIG_HOME, so the variable has to be set before this call.
    EXPECT_EQ(Settings::UserSettingsPath(), (dir / "brimvale" / "settings.json").string());
    std::string shipped = std::string(BV_SOURCE_DIR) + "/content/settings.json";
    Settings s = Settings::Load(shipped, Settings::UserSettingsPath());
    EXPECT_TRUE(s.HasValidSecureKeys());
    EXPECT_EQ(s.SecureKeys().size(), 5u);
    EXPECT_EQ(s.GetString("/feedbackAddress"), "mailto:me@example.org");
    // The user's file names only feedbackAddress, so this value must still come from the shipped
    // one: the two are merged, not swapped.
    EXPECT_FALSE(s.GetString("/storeLinks/android").empty());
    ::unsetenv("XDG_CONFIG_HOME");
    fsys::remove_all(dir);

    EXPECT_FALSE(Settings::FromJson({{"storage", {{"secureKeys", {"short"}}}}}).HasValidSecureKeys());
    // A game without its shipped settings does not start on defaults.
    EXPECT_THROW(Settings::Load("/nonexistent/settings.json", ""), SettingsError);
}
