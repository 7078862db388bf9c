/*
 * Holds the ad counters in memory and mirrors them to one save file. Load takes them from the file
 * or else from the fallback, which it saves at once.
 */
#include "playerdata/records/AdCounterStore.h"

#include "platform/log/Log.h"
#include "playerdata/records/UnusableValue.h"

AdCounterStore::AdCounterStore(SaveFacility& save, SaveWatch& watch) : save(save), watch(watch) {}

bool AdCounterStore::Save(const AdVideoInfo& info) {
    bool ok = save.Save(kFile, info);
    watch.CheckSaved();
    return ok;
}

void AdCounterStore::Load(const std::function<AdVideoInfo()>& fallback) {
    bool there = save.Exists(kFile);
    auto info = there ? save.Load<AdVideoInfo>(kFile) : std::nullopt;
    if (!info) {
        // Must come before the Save below, which writes to the same file.
        if (there) UnusableValue::KeepAside(save, kFile, "counters", "not a counters record");
        Log::Info("[QZ] LOAD FAIL AD VIDEO INFO..");
        info = fallback();
        // A refused write stays unsaved, and the watch tells of it.
        Save(*info);
    }
    counters = *info;
}

bool AdCounterStore::Import(const AdVideoInfo& info) {
    // Memory takes the new counters even when the write fails.
    counters = info;
    return Save(counters);
}
