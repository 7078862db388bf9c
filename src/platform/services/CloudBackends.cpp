#include "platform/services/CloudBackends.h"

#include "platform/services/FolderCloudStore.h"
#include "platform/services/NoAccountCloudStore.h"
#include "platform/storage/Settings.h"

std::unique_ptr<CloudKeyValueStore> MakeCloudStore(const Settings& settings, const std::string& dataDir,
                                                   std::shared_ptr<CompletionQueue> queue,
                                                   const std::function<void(std::string_view)>& log) {
    const std::string folder = settings.GetString("/cloud/folder");
    if (!folder.empty()) {
        if (log) log("[QZ] CLOUD: folder " + folder);
        return std::make_unique<FolderCloudStore>(folder, FolderCloudStore::DeviceIdIn(dataDir),
                                                  std::move(queue), log);
    }
    if (log) log("[QZ] CLOUD: no folder or server configured, playing on local data");
    return std::make_unique<NoAccountCloudStore>();
}
