#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/UserTimerNotifications.h"

namespace {
using Argv = std::vector<std::string>;

// Notes every command instead of running it; `status` answers them (by program name).
struct Runner {
    std::vector<Argv> ran;
    std::function<int(const Argv&)> status = [](const Argv&) { return 0; };
    ProgramRunner Fn() {
        return [this](const Argv& a) {
            ran.push_back(a);
            return status(a);
        };
    }
};

LocalNotification Reminder(std::string id, std::string body, double after) {
    LocalNotification n;
    n.id = std::move(id);
    n.title = "Brimvale";
    n.body = std::move(body);
    n.afterSeconds = after;
    return n;
}
} // namespace

// Each reminder is one program run from an argument vector: whatever the text holds stays one
// argument, is never read by a shell, and a leading dash or a dollar is not taken as an option or
// a variable.
TEST(UserTimerNotifications, ScheduleIsOneArgumentVectorWhateverTheText) {
    const struct {
        const char* body;
        const char* passed;
    } cases[] = {
        {"Come back!", "Come back!"},
        {"it's \"quoted\"; rm -rf ~ && echo `x` | y > z", "it's \"quoted\"; rm -rf ~ && echo `x` | y > z"},
        {"-u critical", "-u critical"},
        {"costs $HOME ${X}", "costs $$HOME $${X}"},
        {"두 줄\n텍스트", "두 줄\n텍스트"},
    };
    for (const auto& c : cases) {
        Runner r;
        UserTimerNotifications n("brimvale-", r.Fn());
        bool ok = false;
        n.Schedule(Reminder("brimvale-noti-2", c.body, 345600), [&](bool s, const std::string&) { ok = s; });
        ASSERT_EQ(r.ran.size(), 1u) << c.body;
        const Argv want = {"systemd-run",
                           "--user",
                           "--collect",
                           "--unit=brimvale-noti-2",
                           "--on-active=345600s",
                           "--timer-property=AccuracySec=1min",
                           "--timer-property=RemainAfterElapse=no",
                           "notify-send",
                           "--app-name=Brimvale",
                           "--",
                           "Brimvale",
                           c.passed};
        EXPECT_EQ(r.ran[0], want) << c.body;
        EXPECT_TRUE(ok);
    }
}

TEST(UserTimerNotifications, UnitNamesCarryThePrefixAndCancelStopsThemAll) {
    Runner r;
    UserTimerNotifications n("brimvale-", r.Fn());
    EXPECT_EQ(n.UnitName("brimvale-noti-1"), "brimvale-noti-1");
    EXPECT_EQ(n.UnitName("daily"), "brimvale-daily");
    EXPECT_EQ(n.UnitName("a b/../c*"), "brimvale-a_b_.._c_") << "nothing a unit name cannot hold";
    n.CancelScheduled();
    ASSERT_EQ(r.ran.size(), 1u);
    EXPECT_EQ(r.ran[0], (Argv{"systemctl", "--user", "stop", "brimvale-*.timer"}))
        << "one pattern: the timers an earlier run left go too";
}

TEST(UserTimerNotifications, AFailedRunFailsTheSchedule) {
    const struct {
        int status;
        const char* error;
    } cases[] = {{1, "systemd-run ended with status 1"}, {-1, "could not start systemd-run"}};
    for (const auto& c : cases) {
        Runner r;
        r.status = [&](const Argv&) { return c.status; };
        UserTimerNotifications n("brimvale-", r.Fn());
        bool ok = true;
        std::string error;
        n.Schedule(Reminder("brimvale-noti-1", "x", 10),
                   [&](bool s, const std::string& e) { ok = s, error = e; });
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, c.error);
    }
}

// The user timers are used only when all three programs answer; otherwise the schedule file.
TEST(UserTimerNotifications, ReachableOnlyWhenSchedulerAndNotifierAnswer) {
    const struct {
        const char* failing; // the program that fails, or nothing
        bool reachable;
    } cases[] = {{"", true}, {"systemd-run", false}, {"systemctl", false}, {"notify-send", false}};
    for (const auto& c : cases) {
        Runner r;
        r.status = [&](const Argv& a) { return a[0] == c.failing ? 1 : 0; };
        EXPECT_EQ(UserTimerNotifications::Reachable(r.Fn()), c.reachable) << c.failing;
        for (const Argv& a : r.ran)
            EXPECT_NE(a[0], "sh") << "no shell";
        std::string dir = ::testing::TempDir();
        auto made = MakeDesktopNotifications(dir, "brimvale-", r.Fn());
        EXPECT_EQ(dynamic_cast<UserTimerNotifications*>(made.get()) != nullptr, c.reachable) << c.failing;
    }
}

// The real runner: an argument reaches the program as it is, and an exit status comes back.
TEST(UserTimerNotifications, RunProgramPassesArgumentsAndStatus) {
    EXPECT_EQ(RunProgram({"true"}), 0);
    EXPECT_EQ(RunProgram({"false"}), 1);
    EXPECT_EQ(RunProgram({"test", "a; exit 0", "=", "a; exit 0"}), 0) << "one argument, not a command";
    EXPECT_EQ(RunProgram({"brimvale-no-such-program"}), -1);
}
