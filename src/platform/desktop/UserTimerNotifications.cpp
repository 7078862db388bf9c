/*
 * Turns reminders into systemd-run and systemctl command lines and hands them to a runner, whose
 * exit status decides success. No list of reminders is kept here: UnitName puts the shared prefix
 * on each unit, and CancelCommand finds them again by that prefix. MakeDesktopNotifications probes
 * the tools first and falls back to the schedule file when one does not answer.
 */
#include "platform/desktop/UserTimerNotifications.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>

#include "platform/desktop/ScheduleFileNotifications.h"
#include "platform/log/Log.h"

extern char** environ;

int RunProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    // The pointers borrow argv's strings, which outlive the spawn. posix_spawnp wants a
    // null-terminated array of non-const pointers, hence the cast and the extra entry.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // These opens take place in the child only; the game's own stdout and stderr are unaffected.
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &quiet, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (rc != 0) return -1;
    int status = 0;
    // A signal reaching the game can interrupt the wait while the child still runs, so EINTR means
    // wait again.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    // A child ended by a signal has no exit status and gives -1 as well.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

UserTimerNotifications::UserTimerNotifications(std::string unitPrefix, ProgramRunner run)
    : prefix_(std::move(unitPrefix)), run_(std::move(run)) {}

bool UserTimerNotifications::Reachable(const ProgramRunner& run) {
    // The version calls only prove that a program starts; show-environment needs a live user
    // service manager to reply. The checks stop at the first that fails.
    return run({"systemd-run", "--version"}) == 0 && run({"systemctl", "--user", "show-environment"}) == 0 &&
           run({"notify-send", "--version"}) == 0;
}

void UserTimerNotifications::RequestPermission(std::function<void(NotificationPermission)> answered) {
    if (answered) answered(NotificationPermission::Authorized);
}

std::string UserTimerNotifications::UnitName(const std::string& id) const {
    // With the prefix "brimvale-", the id "daily gift" becomes "brimvale-daily_gift", while
    // "brimvale-daily" is not prefixed twice.
    std::string name = id.rfind(prefix_, 0) == 0 ? id : prefix_ + id;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_' && ch != '.') ch = '_';
    return name;
}

namespace {
// The service manager expands "$NAME" in the command it runs; "$$" is a plain dollar.
std::string NoExpansion(const std::string& s) {
    std::string out;
    // "Win $5" becomes "Win $$5", which the service manager turns back into "Win $5".
    for (char ch : s) {
        out += ch;
        if (ch == '$') out += '$';
    }
    return out;
}
} // namespace

// The "--" before the title and body keeps text that starts with a dash from being read as a
// notify-send option.
std::vector<std::string> UserTimerNotifications::ScheduleCommand(const LocalNotification& n) const {
    // Rounded to the nearest second and at least 1: 90.6 gives 91, while 0.2 or a negative delay
    // gives 1.
    const long long seconds = std::max(1LL, std::llround(n.afterSeconds));
    // Gone once elapsed, stopped or failed, so the same id can be scheduled again; a minute of slack
    // lets the scheduler batch wake-ups.
    return {"systemd-run",
            "--user",
            "--collect",
            "--unit=" + UnitName(n.id),
            "--on-active=" + std::to_string(seconds) + "s",
            "--timer-property=AccuracySec=1min",
            "--timer-property=RemainAfterElapse=no",
            "notify-send",
            "--app-name=" + NoExpansion(n.title),
            "--",
            NoExpansion(n.title),
            NoExpansion(n.body)};
}

std::vector<std::string> UserTimerNotifications::CancelCommand() const {
    // No shell is involved, so systemctl itself matches the "*" against the loaded units.
    return {"systemctl", "--user", "stop", prefix_ + "*.timer"};
}

void UserTimerNotifications::CancelScheduled() {
    // Stopping a pattern that matches nothing succeeds; a failure is only worth a line.
    if (int status = run_(CancelCommand()); status != 0)
        Log::Info("[notifications] systemctl --user stop ended with status " + std::to_string(status));
}

void UserTimerNotifications::Schedule(const LocalNotification& notification,
                                      std::function<void(bool, const std::string&)> done) {
    // This blocks only until systemd-run has set up the timer, not until the reminder is due. A
    // negative status is the runner's own failure; a positive one comes from systemd-run.
    const int status = run_(ScheduleCommand(notification));
    std::string error;
    if (status < 0)
        error = "could not start systemd-run";
    else if (status != 0)
        error = "systemd-run ended with status " + std::to_string(status);
    else
        Log::Info("[notifications] " + notification.id + " handed to the user timer " +
                  UnitName(notification.id) + ".timer");
    if (done) done(error.empty(), error);
}

std::unique_ptr<Notifications> MakeDesktopNotifications(const std::string& dataDir,
                                                        const std::string& unitPrefix,
                                                        const ProgramRunner& run,
                                                        std::function<DateTime()> now) {
    if (UserTimerNotifications::Reachable(run)) {
        Log::Info("[notifications] reminders go to the desktop's user timers (systemd-run, notify-send), "
                  "units " +
                  unitPrefix + "*.timer");
        // `now` has no use on this path, because systemd counts the delay itself.
        return std::make_unique<UserTimerNotifications>(unitPrefix, run);
    }
    Log::Info("[notifications] no user timers reachable (systemd-run, systemctl --user, notify-send): "
              "reminders are kept in " +
              dataDir + "/" + ScheduleFileNotifications::kFileName);
    return std::make_unique<ScheduleFileNotifications>(dataDir, std::move(now));
}
