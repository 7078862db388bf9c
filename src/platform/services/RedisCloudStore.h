#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/services/CloudKeyValueStore.h"
#include "platform/services/RedisConnection.h"

class CompletionQueue;

// How one player reaches their values on a Redis server.
struct RedisCloudConfig {
    RedisEndpoint endpoint;
    std::string playerId; // [a-z0-9_-], also the server's ACL user name
    std::string password; // never logged
    int maxBackoffMs = 5000;
};

// The player's cloud on a Redis server: values under "player:<id>:<key>", changes from the player's
// keyspace notifications. A worker thread owns the connections: writes queue there (the latest per key)
// and go out when connected, a lost connection is retried with growing pauses while the game plays on,
// and events reach the main thread through `queue`. This device's own writes are not reported back.
class RedisCloudStore : public CloudKeyValueStore {
public:
    RedisCloudStore(RedisCloudConfig config, std::shared_ptr<CompletionQueue> queue,
                    std::function<void(std::string_view)> log);
    ~RedisCloudStore() override;

    // True when `id` is a usable player id: 1 to 64 of [a-z0-9_-].
    static bool IsValidPlayerId(std::string_view id);

    int Subscribe(CloudEvents events) override;
    void Unsubscribe(int token) override { subscribers_.erase(token); }
    // Connects now if not connected; the first outcome after a call is reported as a user change.
    void Synchronise() override;
    std::optional<std::string> GetString(const std::string& key) override;
    void SetString(const std::string& key, const std::string& value) override;
    CloudUser ActiveUser() override { return {config_.playerId, status_, failure_, problem_}; }
    bool IsPlayerAuthenticated() override { return status_ == CloudAccountStatus::Available; }
    CloudPlace Place() override;
    // What a connection error of the worker means to the player.
    static CloudProblem ProblemOf(const std::string& error);

    // Worker side, for tests: true while both connections are up.
    bool online() const { return online_.load(); }

private:
    void Run();
    bool ConnectAll(std::string& error);
    bool Flush(std::string& error);
    void Fetch(const std::string& key, bool initial, std::string& error);
    void Post(std::function<void()> fn);
    std::string ServerKey(const std::string& key) const { return "player:" + config_.playerId + ":" + key; }

    RedisCloudConfig config_;
    std::shared_ptr<CompletionQueue> queue_;
    std::function<void(std::string_view)> log_;
    // Main thread.
    std::map<int, CloudEvents> subscribers_;
    int next_ = 1;
    std::map<std::string, std::string> values_;
    CloudAccountStatus status_ = CloudAccountStatus::CouldNotDetermine;
    CloudSignInFailure failure_ = CloudSignInFailure::None;
    CloudProblem problem_ = CloudProblem::None;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Shared with the worker.
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false, syncWanted_ = false;
    std::map<std::string, std::string> pending_;
    std::atomic<bool> online_{false};
    // Worker only.
    RedisConnection cmd_, sub_;
    std::map<std::string, std::deque<std::string>> ownWrites_;
    std::thread worker_;
};
