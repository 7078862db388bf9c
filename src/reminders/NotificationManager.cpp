/*
 * Schedules a fixed set of local reminders through the device's Notifications service and
 * withdraws them again. InitNotification sets the service up and ends with CancelAll; the short
 * SetLocalPushes walks the reminder table and passes each row to the long one, which builds and
 * schedules the notification. No state is kept here, and results of the asynchronous requests are
 * only logged.
 */
#include "reminders/NotificationManager.h"

#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/services/Notifications.h"
#include "platform/storage/Settings.h"

namespace {
Notifications& DeviceNotifications(Runtime& rt) { return rt.services.Get<Notifications>(); }

struct Reminder {
    const char* id;
    const char* textKey;
    double afterSec;
};
// Delays are in seconds, at 86400 a day: 172800 is 2 days and 1296000 is 15. Two texts alternate
// over the four rows, while each row has its own id.
constexpr Reminder kReminders[] = {{"brimvale-noti-1", "push1", 172800},
                                   {"brimvale-noti-2", "push2", 345600},
                                   {"brimvale-noti-3", "push1", 691200},
                                   {"brimvale-noti-4", "push2", 1296000}};
} // namespace

void NotificationManager::InitNotification(Runtime& rt) {
    Notifications& n = DeviceNotifications(rt);
    const Settings& settings = rt.services.Get<Settings>();
    n.StartPushService(settings.GetString("/notifications/pushServiceId"));
    n.RequestPermission([](NotificationPermission status) {
        Log::Info("request for access finished");
        Log::Info(std::string("Notification access status: ") + NotificationPermissionName(status));
    });
    n.RegisterForRemoteNotifications();
    // Clears what an earlier run left scheduled or on display.
    CancelAll(rt);
}

void NotificationManager::CancelAll(Runtime& rt) {
    Notifications& n = DeviceNotifications(rt);
    n.SetBadgeNumber(0);
    n.RemoveDelivered();
    n.CancelScheduled();
}

void NotificationManager::SetLocalPushes(Runtime& rt) {
    // Has to come before the loop: each text is looked up now and handed over as a finished
    // string, so the language must already be set.
    rt.services.Get<CountryManager>().SetLanguage();
    for (const Reminder& r : kReminders)
        SetLocalPushes(rt, kAppName, r.id, GameUtil::GetTextValue(rt, r.textKey), r.afterSec);
}

void NotificationManager::SetLocalPushes(Runtime& rt, const std::string& appName, const std::string& notiId,
                                         const std::string& pushMessage, double afterSec) {
    LocalNotification n;
    n.id = notiId;
    n.title = appName;
    n.body = pushMessage;
    n.badge = 1;
    n.largeIcon = kLargeIcon;
    n.afterSeconds = afterSec;
    n.repeats = false;
    // The callback captures nothing, so it does not depend on rt or the local n still existing
    // when it runs.
    DeviceNotifications(rt).Schedule(n, [](bool scheduled, const std::string& error) {
        Log::Info(std::string("ScheduleNoti Success: ") + (scheduled ? "True" : "False"));
        if (error.empty())
            Log::Info("Request to schedule notification finished successfully.");
        else
            Log::Info("Request to schedule notification failed with error. Error: " + error);
    });
}
