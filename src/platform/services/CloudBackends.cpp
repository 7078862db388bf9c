/*
 * Picks the cloud store from the settings, trying a Redis server first, then a shared folder, then
 * a store without an account. An incomplete server entry does not end the search: the folder is
 * still tried, and only when there is none does the place noted from the server entry reach the
 * player. Each choice is logged if a log function was given.
 */
#include "platform/services/CloudBackends.h"

#include <cerrno>

#include "platform/services/FolderCloudStore.h"
#include "platform/services/NoAccountCloudStore.h"
#include "platform/services/RedisCloudStore.h"
#include "platform/storage/RegularFile.h"
#include "platform/storage/Settings.h"

namespace {
// The server named under "/cloud/redis", or nothing (with the reason logged) when it is incomplete;
// then `named` is where the settings point, for telling the player.
std::unique_ptr<CloudKeyValueStore> RedisFrom(const Settings& settings,
                                              std::shared_ptr<CompletionQueue> queue,
                                              const std::function<void(std::string_view)>& log,
                                              CloudPlace& named) {
    const std::string address = settings.GetString("/cloud/redis/address");
    if (address.empty()) return nullptr;
    RedisCloudConfig c;
    const auto colon = address.rfind(':');
    // The last colon splits host from port, so an IPv6 address must stand in brackets:
    // "[::1]:6379" gives host "[::1]" and port 6379, and the brackets come off below.
    c.endpoint.host = colon == std::string::npos ? address : address.substr(0, colon);
    if (colon != std::string::npos) {
        try {
            c.endpoint.port = std::stoi(address.substr(colon + 1));
        } catch (const std::exception&) {
            // Text that is no number, or one too large for an int, becomes -1, which the range
            // check further down turns into incomplete settings instead of an exception.
            c.endpoint.port = -1;
        }
    }
    if (c.endpoint.host.size() > 2 && c.endpoint.host.front() == '[' && c.endpoint.host.back() == ']')
        c.endpoint.host = c.endpoint.host.substr(1, c.endpoint.host.size() - 2);
    c.playerId = settings.GetString("/cloud/redis/playerId");
    // Filled in before the checks that can fail, because the caller needs it exactly when this
    // function returns nothing.
    named = {CloudPlace::Kind::Server, address, c.playerId};
    c.endpoint.caFile = settings.GetString("/cloud/redis/caFile");
    const nlohmann::json& root = settings.Root();
    const auto tls = nlohmann::json::json_pointer("/cloud/redis/tls");
    // Only a JSON true turns this on; a missing key or the string "true" gives false.
    c.endpoint.tls = root.contains(tls) && root[tls].is_boolean() && root[tls].get<bool>();
    const std::string passwordFile = settings.GetString("/cloud/redis/passwordFile");
    // A password is short: a file past the cap (or a FIFO, a device) is not one.
    constexpr size_t kMaxPasswordBytes = 4096;
    // An unnamed password file counts as a failed read, but is not logged as one.
    const int readRc =
        passwordFile.empty() ? ENOENT : RegularFile::Read(passwordFile, c.password, kMaxPasswordBytes);
    if (readRc != 0) {
        c.password.clear();
        if (log && !passwordFile.empty())
            log("[QZ] CLOUD: password file " + passwordFile + ": " +
                RegularFile::Why(readRc, kMaxPasswordBytes));
    }
    // Editors often end a file with a line break, which is not part of the password; a file of
    // line breaks alone ends up empty and is refused below.
    while (!c.password.empty() && (c.password.back() == '\n' || c.password.back() == '\r'))
        c.password.pop_back();
    if (c.endpoint.port <= 0 || c.endpoint.port > 65535 || c.password.empty()) {
        if (log) log("[QZ] CLOUD: server settings incomplete (address host:port, passwordFile readable)");
        return nullptr;
    }
    if (log)
        log("[QZ] CLOUD: server " + c.endpoint.host + ":" + std::to_string(c.endpoint.port) + " as " +
            c.playerId);
    return std::make_unique<RedisCloudStore>(std::move(c), std::move(queue), log);
}
} // namespace

std::unique_ptr<CloudKeyValueStore> MakeCloudStore(const Settings& settings, const std::string& dataDir,
                                                   std::shared_ptr<CompletionQueue> queue,
                                                   const std::function<void(std::string_view)>& log) {
    CloudPlace named{CloudPlace::Kind::None, "", ""};
    // The queue is copied here, not moved, since the folder store below may still need it.
    if (auto redis = RedisFrom(settings, queue, log, named)) return redis;
    const std::string folder = settings.GetString("/cloud/folder");
    if (!folder.empty()) {
        if (log) log("[QZ] CLOUD: folder " + folder);
        return std::make_unique<FolderCloudStore>(folder, FolderCloudStore::DeviceIdIn(dataDir),
                                                  std::move(queue), log);
    }
    if (named.kind == CloudPlace::Kind::Server) {
        if (log) log("[QZ] CLOUD: the server cannot be used, playing on local data");
        // Only the kind changes: the address and player stay in the place, so the player can be
        // told which server entry was unusable.
        named.kind = CloudPlace::Kind::None;
        return std::make_unique<NoAccountCloudStore>(named, CloudProblem::SettingsIncomplete);
    }
    if (log) log("[QZ] CLOUD: no folder or server configured, playing on local data");
    return std::make_unique<NoAccountCloudStore>();
}
