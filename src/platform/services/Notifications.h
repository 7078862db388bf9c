#pragma once
#include <functional>
#include <string>

// The answer to the permission request, named as the phone platforms name it.
enum class NotificationPermission { NotDetermined, Denied, Authorized, Provisional, Ephemeral };

// The name of a permission status ("Authorized").
const char* NotificationPermissionName(NotificationPermission p);

// One local notification, shown once `afterSeconds` after it was scheduled.
struct LocalNotification {
    std::string id;
    std::string title;
    std::string body;
    int badge = 1;
    std::string largeIcon; // the phone's large-icon asset ("AppIcon.png")
    double afterSeconds = 0;
    bool repeats = false;
};

// The device's local and remote notifications. Completions arrive on the main thread.
class Notifications {
public:
    virtual ~Notifications() = default;
    // Starts the remote push service under the app's push-service identifier.
    virtual void StartPushService(const std::string& applicationId) = 0;
    // Asks for badge, sound and alert permission, with the platform's explanation first; `answered` gets the
    // status.
    virtual void RequestPermission(std::function<void(NotificationPermission)> answered) = 0;
    // Registers for remote notifications (no answer is awaited).
    virtual void RegisterForRemoteNotifications() = 0;
    // Sets the app icon's badge number.
    virtual void SetBadgeNumber(int number) = 0;
    // Removes every delivered notification.
    virtual void RemoveDelivered() = 0;
    // Cancels every scheduled notification.
    virtual void CancelScheduled() = 0;
    // Schedules a notification; `done` gets whether it was scheduled and, if not, why.
    virtual void Schedule(const LocalNotification& notification,
                          std::function<void(bool scheduled, const std::string& error)> done) = 0;
};
