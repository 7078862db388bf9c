#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Notifications.h"
#include "platform/storage/DateTime.h"

// Runs a program from an argument vector (never through a shell) and waits for it: its exit
// status, or -1 when it could not be started.
using ProgramRunner = std::function<int(const std::vector<std::string>& argv)>;

// Runs programs for real: posix_spawnp, output to /dev/null, waits for the exit.
int RunProgram(const std::vector<std::string>& argv);

// Local notifications handed to the desktop's own user scheduler: each reminder is a transient
// systemd user timer that raises a desktop notification (notify-send) when it elapses, so it shows
// even when the game is closed. Every unit carries the app's prefix, so one pattern stops them
// all, those an earlier run left as well. Permission is the desktop's; there is no badge.
class UserTimerNotifications : public Notifications {
public:
    // `unitPrefix` ("brimvale-") starts every unit name; `run` starts the programs.
    UserTimerNotifications(std::string unitPrefix, ProgramRunner run);

    // True when the user scheduler and the notifier answer: systemd-run and notify-send start, and
    // the user's service manager replies to systemctl --user.
    static bool Reachable(const ProgramRunner& run);

    void StartPushService(const std::string&) override {}
    void RequestPermission(std::function<void(NotificationPermission)> answered) override;
    void RegisterForRemoteNotifications() override {}
    void SetBadgeNumber(int) override {}
    void RemoveDelivered() override {}
    void CancelScheduled() override;
    void Schedule(const LocalNotification& notification,
                  std::function<void(bool, const std::string&)> done) override;

    // The unit a notification id becomes: the prefix (unless the id starts with it) and the id, with
    // what a unit name cannot hold turned into '_'.
    std::string UnitName(const std::string& id) const;
    // The command that schedules a notification.
    std::vector<std::string> ScheduleCommand(const LocalNotification& n) const;
    // The command that stops every timer of ours.
    std::vector<std::string> CancelCommand() const;

private:
    std::string prefix_;
    ProgramRunner run_;
};

// The desktop's notifications: the user timers (units named `unitPrefix`…) when reachable, asked
// once now, else the schedule file in `dataDir` (due times counted from now(), the system clock when
// empty). Says in one log line which one is used.
std::unique_ptr<Notifications> MakeDesktopNotifications(const std::string& dataDir,
                                                        const std::string& unitPrefix,
                                                        const ProgramRunner& run,
                                                        std::function<DateTime()> now = {});
