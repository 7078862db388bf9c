#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services/CloudKeyValueStore.h"

class Settings;
class CompletionQueue;

// The cloud store the settings name: "/cloud/redis" (address "host:port", playerId, passwordFile, and
// optionally tls and caFile) for a player with a server account, else "/cloud/folder" (a folder shared
// between installations), else none: an account-less store that keeps nothing (and tells where an unusable
// server's settings point). Events reach the main thread through `queue`; `log` hears what was chosen.
std::unique_ptr<CloudKeyValueStore> MakeCloudStore(const Settings& settings, const std::string& dataDir,
                                                   std::shared_ptr<CompletionQueue> queue,
                                                   const std::function<void(std::string_view)>& log);
