#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/desktop/ScheduleFileNotifications.h"
#include "platform/storage/DateTime.h"
#include "platform/storage/JsonFileStore.h"

namespace {
struct Folder {
    std::string path;
    Folder() {
        std::string t = (std::filesystem::temp_directory_path() / "brimvale-reminders-XXXXXX").string();
        path = mkdtemp(t.data());
    }
    ~Folder() { std::filesystem::remove_all(path); }
    nlohmann::json Reminders() const {
        std::ifstream in(path + "/" + ScheduleFileNotifications::kFileName);
        std::stringstream ss;
        ss << in.rdbuf();
        return nlohmann::json::parse(ss.str())["reminders"];
    }
};
LocalNotification Reminder(const char* id, double after) {
    LocalNotification n;
    n.id = id;
    n.title = "Brimvale";
    n.body = "come back";
    n.afterSeconds = after;
    return n;
}
} // namespace

// The desktop keeps what is scheduled in the data folder, so a reminder outlives the run that made it.
TEST(ScheduleFileNotifications, KeepsTheScheduleAcrossRunsAndCancels) {
    Folder f;
    {
        ScheduleFileNotifications n(f.path);
        bool ok = false;
        n.Schedule(Reminder("a", 172800), [&](bool scheduled, const std::string&) { ok = scheduled; });
        n.Schedule(Reminder("b", 345600), nullptr);
        n.Schedule(Reminder("a", 691200), nullptr); // the same id replaces the first
        EXPECT_TRUE(ok);
    }
    auto list = f.Reminders();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["id"], "b");
    EXPECT_EQ(list[1]["id"], "a");
    auto due = [&](int i) { return DateTime::ParseIso8601(list[i]["due"].get<std::string>()); };
    ASSERT_TRUE(due(0) && due(1)) << "ISO 8601 times: " << list;
    // Each due counts from its own call's clock, so a second may tick between the two.
    EXPECT_NEAR(due(1)->ToUnixSeconds() - due(0)->ToUnixSeconds(), 691200 - 345600, 1) << "8 days against 4";

    ScheduleFileNotifications next(f.path); // a later run takes the schedule over
    next.CancelScheduled();
    EXPECT_TRUE(f.Reminders().empty());
}

TEST(ScheduleFileNotifications, AFolderThatCannotBeWrittenFailsTheSchedule) {
    ScheduleFileNotifications n("/proc/brimvale-cannot-write");
    bool ok = true;
    std::string error;
    n.Schedule(Reminder("a", 10), [&](bool scheduled, const std::string& e) { ok = scheduled, error = e; });
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("reminders.json"), std::string::npos) << error;
}

// A kept schedule whose members are of the wrong kind (found by fuzz_datafiles: a number as the id threw
// out of the constructor, at every start): those members count as absent, the rest is kept.
TEST(ScheduleFileNotifications, MembersOfTheWrongKindCountAsAbsent) {
    Folder f;
    std::ofstream(f.path + "/" + ScheduleFileNotifications::kFileName) << JsonFileStore::Encode(
        {{"reminders",
          {{{"id", 5}, {"title", "lost"}},
           {{"id", "kept"}, {"title", 7}, {"badge", "x"}, {"repeats", "yes"}, {"due", 1}},
           "not an object"}}});
    {
        ScheduleFileNotifications n(f.path);
        n.Schedule(Reminder("new", 60), {});
    }
    const auto list = f.Reminders();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["id"], "kept");
    EXPECT_EQ(list[0]["title"], "");
    EXPECT_EQ(list[0]["badge"], 1);
    EXPECT_EQ(list[0]["repeats"], false);
    EXPECT_EQ(list[1]["id"], "new");
}

// With the game's clock set to a day (--date), reminders fall due counted from that day, not the machine's.
TEST(ScheduleFileNotifications, DueTimesCountFromTheGamesClock) {
    Folder f;
    const DateTime believed = *DateTime::FromCivil(2027, 1, 4, 10, 0, 0, 0, DateTimeKind::Local);
    {
        ScheduleFileNotifications n(f.path, [&] { return believed; });
        n.Schedule(Reminder("a", 172800), nullptr);
    }
    const auto list = f.Reminders();
    ASSERT_EQ(list.size(), 1u);
    const auto due = DateTime::ParseIso8601(list[0]["due"].get<std::string>());
    ASSERT_TRUE(due);
    EXPECT_EQ(due->ToUnixSeconds(), believed.ToUnixSeconds() + 172800) << list;
}
