#pragma once
#include <functional>
#include <string>

#include "platform/storage/SaveFacility.h"
#include "playerdata/records/AdVideoInfo.h"
#include "playerdata/records/SaveWatch.h"

// The rewarded-video counters in "adInfoName.txt".
class AdCounterStore {
public:
    inline static const std::string kFile = "adInfoName.txt";

    // Writes through `save`, with `watch` after every write.
    AdCounterStore(SaveFacility& save, SaveWatch& watch);

    // The counters loaded at start-up (callers change them in place and pass them back to Save).
    AdVideoInfo& Counters() { return counters; }
    // Writes `info` as the counters file; false when it could not be written.
    bool Save(const AdVideoInfo& info);
    // Reads the counters from the file; missing or unusable ones come from `fallback` and are written.
    void Load(const std::function<AdVideoInfo()>& fallback);
    // Makes migrated counters the live ones and writes them; false when the file could not be written.
    bool Import(const AdVideoInfo& info);

private:
    SaveFacility& save;
    SaveWatch& watch;
    AdVideoInfo counters;
};
