#include "playerdata/records/UnusableValue.h"

#include "platform/log/Log.h"

void UnusableValue::KeepAside(SaveFacility& save, const std::string& file, const std::string& what,
                              const std::string& why) {
    Log::Info("[QZ] unusable " + what + " in " + file + " (" + why + "), using the default");
    // Nothing moved (no copy on disk, or the disk refused) leaves only the default, which is what counts.
    save.KeepAside(file, what + ": " + why);
}
