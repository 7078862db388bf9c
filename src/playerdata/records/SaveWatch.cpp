/*
 * Watches two places where a write can get stuck, the save files and the preferences, and joins
 * them into one state and one reason. The retry and both flushes end in CheckSaved, which either
 * clears the told flag or tells the player once.
 */
#include "playerdata/records/SaveWatch.h"

#include <cerrno>

#include "platform/log/Log.h"

SaveWatch::SaveWatch(SaveFacility& save, PlainPrefs& prefs, const PlayerPrefsEnv& env)
    : save(save), prefs(prefs), env(env) {}

std::string SaveWatch::SaveFailReason(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EROFS:
    case EACCES:
    case EPERM:
        return "the save folder cannot be written";
    default:
        return "the save folder cannot be reached";
    }
}

std::string SaveWatch::UnsavedReason() const {
    // The files' error goes first; the preferences' error counts only when no file is unsaved.
    return SaveFailReason(save.HasUnsaved() ? save.LastError() : prefs.LastError());
}

bool SaveWatch::HasUnsaved() const { return save.HasUnsaved() || prefs.HasUnsaved(); }

bool SaveWatch::RetryUnsaved() {
    // Both results are taken before they are combined, so a failed file retry does not skip the
    // preferences.
    bool files = save.RetryUnsaved();
    bool written = prefs.Flush();
    CheckSaved();
    return files && written;
}

void SaveWatch::CheckSaved() {
    // A preference write that went through means the disk may take the files it refused.
    if (save.HasUnsaved() && !prefs.HasUnsaved()) save.RetryUnsaved();
    if (!HasUnsaved()) {
        told = false;
        return;
    }
    // Further failures stay silent until files and preferences are both written.
    if (told) return;
    told = true;
    const std::string reason = UnsavedReason();
    Log::Info("[QZ] progress kept in memory, not on disk: " + reason);
    env.Tell(StoreNotice::SaveFailed, reason);
}

void SaveWatch::FlushPrefs() {
    if (!prefs.Flush()) Log::Info("[QZ] preferences not written");
    CheckSaved();
}

void SaveWatch::FlushWithFile() {
    // A refused write stays unsaved in the preferences, and CheckSaved tells of it.
    prefs.Flush();
    CheckSaved();
}
