// A settings file the game cannot use stops the start with the file and the fault named: read as the
// defaults, it made the tamper-evident preferences read as missing and be rewritten with other keys.
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/Settings.h"

namespace fsys = std::filesystem;

namespace {
// Gives a test its own folder with a copy of the shipped settings and a path for a user file that
// does not exist yet; the destructor removes the folder. The process id in the name keeps test
// processes running at the same time apart.
struct SettingsFiles {
    fsys::path dir = fsys::temp_directory_path() / ("bv-settings-check-" + std::to_string(::getpid()));
    // Both paths are built from dir, which must stay declared first because members are
    // initialised in that order.
    std::string shipped = (dir / "shipped.json").string(), user = (dir / "user.json").string();
    SettingsFiles() {
        // copy_file does not overwrite, so a folder left by an earlier run with the same process
        // id would make it fail.
        fsys::remove_all(dir);
        fsys::create_directories(dir);
        fsys::copy_file(std::string(BV_SOURCE_DIR) + "/content/settings.json", shipped);
    }
    ~SettingsFiles() { fsys::remove_all(dir); }
};

// Replaces the whole file. The stream is a temporary, closed at the end of the statement, so the
// text is there for the next read.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
} // namespace

TEST(SettingsCheckTest, AFileThatCannotBeUsedStopsTheStartNamingItAndTheFault) {
    struct Case {
        const char* what;
        bool onShipped; // the fault is in the shipped file, else in the user file
        std::function<void(const std::string&)> make; // makes the faulty file at its path
        const char* fault;                            // what the message says after the file's name
    };
    // The returned function keeps its own copy of t, since it runs long after this call has ended.
    auto text = [](std::string t) { return [t](const std::string& p) { Write(p, t); }; };
    const Case cases[] = {
        {"shipped file missing", true, [](const std::string& p) { fsys::remove(p); }, "no such file"},
        {"shipped file not JSON", true, text("{\"storage\": "), "cut short"},
        {"shipped file a folder", true,
         [](const std::string& p) {
             // The copied file has to go first: a folder cannot be made under a name that a
             // regular file holds.
             fsys::remove(p);
             fsys::create_directory(p);
         },
         "not a regular file"},
        {"shipped file pointing at /dev/zero", true,
         [](const std::string& p) {
             // create_symlink fails when the name is taken, so the copy is removed before the link
             // is made.
             fsys::remove(p);
             fsys::create_symlink("/dev/zero", p);
         },
         "not a regular file"},
        {"shipped file far too large", true, text(std::string(Settings::kMaxBytes + 1, ' ')),
         "larger than 1048576 bytes"},
        {"shipped keys missing", true, text(R"({"feedbackAddress": "a@b.c"})"), "/storage needs five"},
        {"user file not JSON", false, text("{\"ads\": {\"appKey\": \"x\""), "cut short"},
        {"user file a list", false, text("[]"), "not a JSON object"},
        {"user file a FIFO", false, [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"a string where an object goes", false, text(R"({"storeLinks": "x"})"),
         "/storeLinks is a string, not an object"},
        {"a number where a string goes", false, text(R"({"ads": {"appKey": 5}})"),
         "/ads/appKey is a number, not a string"},
        {"a string where a number goes", false, text(R"({"ads": {"loadSeconds": "2"}})"),
         "/ads/loadSeconds is a string, not a number"},
        {"a string where true or false goes", false, text(R"({"cloud": {"redis": {"tls": "yes"}}})"),
         "/cloud/redis/tls is a string, not true or false"},
        {"a list with a number among the keys", true,
         text(R"({"storage": {"secureKeys": ["ZCftQNuz", 2], "securePrivateKey": "k"}})"),
         "/storage/secureKeys is a list, not a list of strings"},
        {"an endpoint that is not a string", false,
         text(R"({"endpoints": {"crossPromotion": {"default": 3}}})"),
         "/endpoints/crossPromotion is an object, not an object of strings"},
        {"the user file changing the keys", false, text(R"({"storage": {"securePrivateKey": "mine"}})"),
         "may not change /storage"},
        {"the user file taking the keys out", false, text(R"({"storage": null})"), "may not change /storage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New files for each case, so one fault cannot reach the next. In a shipped case there is
        // no user file, which is allowed and so cannot be the fault reported.
        SettingsFiles f;
        const std::string& faulty = c.onShipped ? f.shipped : f.user;
        c.make(faulty);
        try {
            Settings::Load(f.shipped, f.user);
            // Notes the failure and goes on with the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "loaded";
        } catch (const SettingsError& e) {
            const std::string message = e.what();
            // rfind at position 0 matches only at the start, so the message has to open with the
            // faulty file and not with the other one.
            EXPECT_EQ(message.rfind("settings file " + faulty + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << message;
        }
    }
}

TEST(SettingsCheckTest, AMissingUserFileOrOneThatKeepsTheKeysIsFine) {
    SettingsFiles f;
    EXPECT_TRUE(Settings::Load(f.shipped, f.user).HasValidSecureKeys());
    EXPECT_TRUE(Settings::Load(f.shipped, "").HasValidSecureKeys());
    // A player who copied the whole shipped file to change one line.
    fsys::copy_file(f.shipped, f.user);
    EXPECT_TRUE(Settings::Load(f.shipped, f.user).HasValidSecureKeys());
    // Written over the full copy made above. The null counts as no value, so the lookup of appKey
    // below gives the caller's default, "none".
    Write(f.user, R"({"feedbackAddress": "me@example.org", "ads": {"appKey": null}})");
    Settings s = Settings::Load(f.shipped, f.user);
    EXPECT_EQ(s.GetString("/feedbackAddress"), "me@example.org");
    EXPECT_EQ(s.GetString("/ads/appKey", "none"), "none");
}
