#include "platform/services/CloudBackends.h"

#include "platform/services/NoAccountCloudStore.h"
#include "platform/storage/Settings.h"

std::unique_ptr<CloudKeyValueStore> MakeCloudStore(const Settings& settings, const std::string&,
                                                   const std::function<void(std::string_view)>& log) {
    (void)settings;
    if (log) log("[QZ] CLOUD: no folder or server configured, playing on local data");
    return std::make_unique<NoAccountCloudStore>();
}
