#pragma once
#include "playerdata/records/PlayerPrefsEnv.h"

// Hands the app's focus changes and its quitting to the reminder notifications.
class ReminderHook {
public:
    // Schedules and cancels through `env`.
    explicit ReminderHook(const PlayerPrefsEnv& env) : env(env) {}

    // Focus lost: reminders scheduled; focus regained: pending reminders cancelled.
    void OnApplicationFocus(bool hasFocus);
    // Quitting: reminders scheduled.
    void OnApplicationQuit();

private:
    const PlayerPrefsEnv& env;
};
