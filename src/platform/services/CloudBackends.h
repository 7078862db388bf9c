#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services/CloudKeyValueStore.h"

class Settings;

// The cloud store the settings name: "/cloud/redis" (address, playerId, passwordFile) for a player
// with a server account, else "/cloud/folder" (a folder shared between installations), else none:
// an account-less store that keeps nothing. `log` hears what was chosen (never a password).
std::unique_ptr<CloudKeyValueStore> MakeCloudStore(const Settings& settings, const std::string& dataDir,
                                                   const std::function<void(std::string_view)>& log);
