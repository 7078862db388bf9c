#pragma once
#include <string>

class Runtime;

// Reminders to come back: four local notifications scheduled whenever the player leaves the app,
// all withdrawn when they return. Reaches the device through the Notifications service of the run.
class NotificationManager {
public:
    static constexpr const char* kAppName = "Brimvale";
    static constexpr const char* kLargeIcon = "AppIcon.png";

    // Once per run: starts the push service, asks for the permission, registers for remote
    // notifications, then withdraws everything (CancelAll).
    static void InitNotification(Runtime& rt);
    // Clears the badge, removes delivered notifications and cancels scheduled ones.
    static void CancelAll(Runtime& rt);
    // Schedules the four reminders at 2, 4, 8 and 15 days in the interface language of the moment.
    static void SetLocalPushes(Runtime& rt);
    // Schedules one reminder with badge 1, shown once after `afterSec` seconds.
    static void SetLocalPushes(Runtime& rt, const std::string& appName, const std::string& notiId,
                               const std::string& pushMessage, double afterSec);
};
