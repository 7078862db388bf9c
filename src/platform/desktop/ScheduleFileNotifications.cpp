/*
 * Holds the pending reminders in memory and mirrors them to a JSON file. The constructor loads the
 * list; Schedule and CancelScheduled change it and then have Save rewrite the whole file. Due
 * times are worked out once, at scheduling, and are plain text from then on. Nothing here acts
 * when a due time passes.
 */
#include "platform/desktop/ScheduleFileNotifications.h"

#include "platform/log/Log.h"
#include "platform/storage/DateTime.h"
#include "platform/storage/JsonFileStore.h"
#include "platform/storage/PosixFileSystem.h"

// The store is built on *fs_, so fs_ has to stay declared before store_: members are initialised
// in declaration order and destroyed in reverse, which also keeps the file system alive as long as
// its store.
ScheduleFileNotifications::ScheduleFileNotifications(std::string dataDir, std::function<DateTime()> now)
    : now_(std::move(now)), fs_(std::make_unique<PosixFileSystem>()),
      store_(std::make_unique<JsonFileStore>(*fs_, std::move(dataDir))) {
    // What an earlier run left scheduled stays scheduled until the game cancels it.
    if (auto doc = store_->Read(kFileName);
        doc && doc->contains("reminders") && (*doc)["reminders"].is_array()) {
        for (const auto& r : (*doc)["reminders"]) {
            if (!r.is_object()) continue;
            // A member of the wrong kind counts as absent: json's value() would throw at every start.
            auto text = [&](const char* key) {
                auto it = r.find(key);
                return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            auto badge = r.find("badge");
            auto repeats = r.find("repeats");
            Pending p;
            p.notification.id = text("id");
            p.notification.title = text("title");
            p.notification.body = text("body");
            // A missing badge, or one that is not a whole number such as 2.5 or "3", is read as 1.
            p.notification.badge = badge != r.end() && badge->is_number_integer() ? badge->get<int>() : 1;
            p.notification.largeIcon = text("largeIcon");
            p.notification.repeats = repeats != r.end() && repeats->is_boolean() && repeats->get<bool>();
            p.due = text("due");
            // An entry without an id is dropped, since Schedule finds the reminder to replace by
            // its id. It stays in the file until the next Save.
            if (!p.notification.id.empty()) pending_.push_back(std::move(p));
        }
    }
}

// Defined here because the header only forward-declares the types behind the unique_ptrs, and
// deleting them needs the full definitions.
ScheduleFileNotifications::~ScheduleFileNotifications() = default;

// There is no push service on the desktop; the host's choice of this backend said so in the log.
void ScheduleFileNotifications::StartPushService(const std::string&) {}

void ScheduleFileNotifications::RequestPermission(std::function<void(NotificationPermission)> answered) {
    if (answered) answered(NotificationPermission::Authorized);
}

bool ScheduleFileNotifications::Save(std::string& error) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Pending& p : pending_)
        list.push_back({{"id", p.notification.id},
                        {"title", p.notification.title},
                        {"body", p.notification.body},
                        {"badge", p.notification.badge},
                        {"largeIcon", p.notification.largeIcon},
                        {"repeats", p.notification.repeats},
                        {"due", p.due}});
    if (store_->Write(kFileName, {{"reminders", list}})) return true;
    error = "cannot write " + store_->Dir() + "/" + kFileName;
    return false;
}

void ScheduleFileNotifications::CancelScheduled() {
    // With nothing pending the file is left untouched; otherwise it is rewritten with an empty
    // list.
    if (pending_.empty()) return;
    pending_.clear();
    std::string error;
    if (!Save(error)) Log::Info("[notifications] " + error);
}

void ScheduleFileNotifications::Schedule(const LocalNotification& notification,
                                         std::function<void(bool, const std::string&)> done) {
    // Removing the old entry first keeps one reminder per id, so scheduling an id again moves its
    // due time.
    std::erase_if(pending_, [&](const Pending& p) { return p.notification.id == notification.id; });
    // The cast drops any fraction of a second: a delay of 90.7 counts as 90.
    pending_.push_back({notification, (now_ ? now_() : DateTime::NowLocal())
                                          .AddSeconds(static_cast<int64_t>(notification.afterSeconds))
                                          .ToIso8601()});
    std::string error;
    // If the write fails the reminder stays in pending_, so the next Save that succeeds still
    // writes it.
    bool ok = Save(error);
    if (ok)
        Log::Info("[notifications] " + notification.id + " due " + pending_.back().due + ", kept in " +
                  kFileName);
    if (done) done(ok, error);
}
