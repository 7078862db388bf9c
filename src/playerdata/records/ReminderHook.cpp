/*
 * Passes focus and quit events to two optional callbacks of the environment, skipping one that is
 * unset.
 */
#include "playerdata/records/ReminderHook.h"

void ReminderHook::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        if (env.cancelReminders) env.cancelReminders();
    } else if (env.scheduleReminders) {
        env.scheduleReminders();
    }
}

void ReminderHook::OnApplicationQuit() {
    if (env.scheduleReminders) env.scheduleReminders();
}
