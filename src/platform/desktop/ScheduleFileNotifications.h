#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/Notifications.h"
#include "platform/storage/DateTime.h"

class FileSystem;
class JsonFileStore;

// Local notifications on a desktop without a notification service the game can reach: what is
// scheduled is kept, with its due time, in "reminders.json" of the data folder (written
// crash-safely), so nothing scheduled is lost; each change says so in the log. Permission is
// granted, and there is no badge or delivered notification to clear.
class ScheduleFileNotifications : public Notifications {
public:
    // Keeps the schedule in `dataDir`, taking over what an earlier run left there; due times count from
    // now() (the system's local time when empty).
    explicit ScheduleFileNotifications(std::string dataDir, std::function<DateTime()> now = {});
    ~ScheduleFileNotifications() override;

    void StartPushService(const std::string& applicationId) override;
    void RequestPermission(std::function<void(NotificationPermission)> answered) override;
    void RegisterForRemoteNotifications() override {}
    void SetBadgeNumber(int) override {}
    void RemoveDelivered() override {}
    void CancelScheduled() override;
    void Schedule(const LocalNotification& notification,
                  std::function<void(bool, const std::string&)> done) override;

    // The file the schedule is kept in.
    static constexpr const char* kFileName = "reminders.json";

private:
    struct Pending {
        LocalNotification notification;
        std::string due; // ISO 8601 local time with its offset
    };
    bool Save(std::string& error);

    std::function<DateTime()> now_;
    std::unique_ptr<FileSystem> fs_;
    std::unique_ptr<JsonFileStore> store_;
    std::vector<Pending> pending_;
};
