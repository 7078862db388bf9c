/*
 * Keeps one player's values in step with a Redis server. The main thread reads and writes a local
 * copy in values_ and queues its writes in pending_. The worker thread sleeps until the first
 * Synchronise, then connects, fetches the known keys and loops between sending queued writes and
 * listening for key changes. What it learns goes back through Post, so the subscribers, values_
 * and the account status stay with the main thread, while mutex_ guards stop_, syncWanted_ and
 * pending_.
 */
#include "platform/services/RedisCloudStore.h"

#include <array>
#include <chrono>

#include "platform/core/CompletionQueue.h"

namespace {
// The keys read back from the server: a change notice for any other key is ignored, though
// SetString sends whatever key it is given.
const std::array<const char*, 3> kKeys = {"UserInfo", "UserMiscInfo", "Collection"};
// Own writes remembered per key, to tell their notifications from other devices' writes.
constexpr size_t kOwnWritesKept = 8;
} // namespace

// ServerKey and the subscription pattern join the id in unescaped, so the allowed set matters: it
// leaves out ':' and the pattern characters '*', '?' and '['. Capitals fail too: "ann-1" passes,
// "Ann" does not.
bool RedisCloudStore::IsValidPlayerId(std::string_view id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    return true;
}

RedisCloudStore::RedisCloudStore(RedisCloudConfig config, std::shared_ptr<CompletionQueue> queue,
                                 std::function<void(std::string_view)> log)
    : config_(std::move(config)), queue_(std::move(queue)), log_(std::move(log)) {
    // With a bad id no worker is started; Synchronise and the destructor recognise this state by
    // worker_ not being joinable.
    if (!IsValidPlayerId(config_.playerId)) {
        if (log_) log_("[QZ] CLOUD SERVER: player id must be 1-64 of [a-z0-9_-]");
        status_ = CloudAccountStatus::NoAccount;
        failure_ = CloudSignInFailure::Refused;
        problem_ = CloudProblem::SettingsIncomplete;
        return;
    }
    // Off loopback the password and the progress travel encrypted, whatever the settings say.
    if (!RedisConnection::IsLoopback(config_.endpoint.host)) config_.endpoint.tls = true;
    // Started last, since Run uses the config and the other members at once.
    worker_ = std::thread([this] { Run(); });
}

// Must run on the thread that drains the queue: clearing *alive_ first turns callbacks still
// queued into no-ops, as they hold a bare `this`. The join then waits out whatever network call
// the worker is in, before the members it uses are destroyed.
RedisCloudStore::~RedisCloudStore() {
    *alive_ = false;
    {
        // Set under the mutex so that the worker cannot check its wait condition, miss the change
        // and then sleep through the notify.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void RedisCloudStore::Post(std::function<void()> fn) {
    // The closure shares ownership of the flag, so it can still be read after the store is gone.
    auto alive = alive_;
    queue_->Post([alive, fn = std::move(fn)] {
        if (*alive) fn();
    });
}

CloudPlace RedisCloudStore::Place() {
    const std::string& h = config_.endpoint.host;
    // An IPv6 address has colons of its own, so it is bracketed to keep the port apart: "::1" with
    // port 6379 gives "[::1]:6379".
    const std::string host = h.find(':') != std::string::npos ? "[" + h + "]" : h;
    return {CloudPlace::Kind::Server, host + ":" + std::to_string(config_.endpoint.port), config_.playerId};
}

// Matches the wording of the error texts, so a reworded message falls through to Other. The order
// counts: a text starting with "TLS" that also says "timed out" is a SecureConnection problem,
// while "command timed out" is NoAnswer.
CloudProblem RedisCloudStore::ProblemOf(const std::string& error) {
    auto starts = [&](std::string_view p) { return error.rfind(p, 0) == 0; };
    if (starts("sign-in refused") || starts("subscription refused")) return CloudProblem::SignInRefused;
    if (starts("cannot resolve") || starts("no address for")) return CloudProblem::HostUnknown;
    if (starts("TLS") || starts("cannot load the certificate authority"))
        return CloudProblem::SecureConnection;
    if (starts("cannot connect") || error.find("timed out") != std::string::npos ||
        starts("connection closed"))
        return CloudProblem::NoAnswer;
    return CloudProblem::Other;
}

int RedisCloudStore::Subscribe(CloudEvents events) {
    subscribers_[next_] = std::move(events);
    return next_++;
}

void RedisCloudStore::Synchronise() {
    if (!worker_.joinable()) {
        // No usable account: say so, as the platform would, on the next frame.
        Post([this] {
            auto subs = subscribers_;
            for (auto& [t, e] : subs)
                if (e.userChanged) e.userChanged(false, "no usable player id");
        });
        return;
    }
    {
        std::lock_guard lock(mutex_);
        syncWanted_ = true;
    }
    wake_.notify_all();
}

std::optional<std::string> RedisCloudStore::GetString(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// The local copy changes at once, so GetString sees the value even while offline. A second write
// of a key replaces the first in pending_ if that is still waiting. A write alone does not end the
// worker's waits, which look for stop_ or syncWanted_.
void RedisCloudStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    {
        std::lock_guard lock(mutex_);
        pending_[key] = value;
    }
    wake_.notify_all();
}

bool RedisCloudStore::ConnectAll(std::string& error) {
    // Both connections start afresh even if just one was lost, so the sign-in and the subscription
    // are always made anew together.
    cmd_.Close();
    sub_.Close();
    if (!cmd_.Connect(config_.endpoint, error) || !sub_.Connect(config_.endpoint, error)) return false;
    for (RedisConnection* c : {&cmd_, &sub_}) {
        auto r = c->Command({"AUTH", config_.playerId, config_.password}, error);
        if (!r) return false;
        if (r->IsError()) {
            error = "sign-in refused: " + r->str;
            return false;
        }
    }
    // For the id "ann" this is "__keyspace@0__:player:ann:*", the changes of that player's keys in
    // database 0. The subscription has a connection to itself, so pushed messages never mix with
    // the replies on cmd_.
    const std::string pattern = "__keyspace@0__:" + ServerKey("*");
    auto r = sub_.Command({"PSUBSCRIBE", pattern}, error);
    if (!r) return false;
    if (r->IsError()) {
        error = "subscription refused: " + r->str;
        return false;
    }
    return true;
}

bool RedisCloudStore::Flush(std::string& error) {
    for (;;) {
        std::pair<std::string, std::string> next;
        {
            // The entry is copied and the lock released before the network call, so SetString on
            // the main thread does not wait for the server.
            std::lock_guard lock(mutex_);
            if (pending_.empty()) return true;
            next = *pending_.begin();
        }
        // Remembered before the SET goes out, so that Fetch already knows the value when its
        // notification comes back.
        auto& own = ownWrites_[next.first];
        own.push_back(next.second);
        if (own.size() > kOwnWritesKept) own.pop_front();
        auto r = cmd_.Command({"SET", ServerKey(next.first), next.second}, error);
        // The entry stays in pending_ and is sent again by a later Flush.
        if (!r) return false;
        // A refused write is still removed below, otherwise this loop would send it for ever.
        if (r->IsError() && log_) log_("[QZ] CLOUD SERVER REFUSED A WRITE: " + r->str);
        std::lock_guard lock(mutex_);
        // Only what went out leaves the queue: a newer value written meanwhile waits its turn.
        auto it = pending_.find(next.first);
        // If "5" went out and SetString stored "6" meanwhile, the values differ, the entry stays
        // and the next round sends "6".
        if (it != pending_.end() && it->second == next.second) pending_.erase(it);
    }
}

void RedisCloudStore::Fetch(const std::string& key, bool initial, std::string& error) {
    auto r = cmd_.Command({"GET", ServerKey(key)}, error);
    // A missing key gives no string reply, so a key deleted on the server leaves the local value
    // as it is.
    if (!r || r->type != RedisReply::Type::String) return;
    auto& own = ownWrites_[key];
    for (const auto& v : own)
        if (v == r->str) return;
    Post([this, key, value = r->str, initial] {
        auto it = values_.find(key);
        // Compared again here because values_ belongs to the main thread; an unchanged value
        // raises no event.
        if (it != values_.end() && it->second == value) return;
        values_[key] = value;
        // Iterates over a copy, so a callback may subscribe or unsubscribe without upsetting the
        // loop.
        auto subs = subscribers_;
        for (auto& [t, e] : subs)
            if (e.dataChanged)
                e.dataChanged(
                    initial ? CloudChangeReason::InitialSyncChange : CloudChangeReason::ServerChange, {key});
    });
}

void RedisCloudStore::Run() {
    int backoffMs = 100;
    // Turns true with the first outcome posted to the game; from then on the worker reconnects by
    // itself without waiting for Synchronise.
    bool reported = false;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (stop_) return;
            if (!syncWanted_ && !reported) {
                // Nothing happens before the game first asks to synchronise.
                wake_.wait(lock, [&] { return stop_ || syncWanted_; });
                if (stop_) return;
            }
        }
        std::string error;
        if (!cmd_.connected() || !sub_.connected()) {
            online_ = false;
            if (!ConnectAll(error)) {
                if (log_) log_("[QZ] CLOUD SERVER OFFLINE: " + error);
                bool wanted;
                {
                    std::lock_guard lock(mutex_);
                    wanted = syncWanted_;
                    // The request is used up by this one report, so further failed retries stay
                    // silent until the game asks again.
                    syncWanted_ = false;
                }
                if (wanted) {
                    const bool refused = error.rfind("sign-in refused", 0) == 0;
                    Post([this, error, refused] {
                        status_ =
                            refused ? CloudAccountStatus::NoAccount : CloudAccountStatus::CouldNotDetermine;
                        // Only the server's own no to the credentials is a failed sign-in; a server out
                        // of reach (refused connection, timeout, unknown host, TLS) is tried again.
                        failure_ = refused ? CloudSignInFailure::Refused : CloudSignInFailure::Unreachable;
                        problem_ = ProblemOf(error);
                        auto subs = subscribers_;
                        for (auto& [t, e] : subs)
                            if (e.userChanged) e.userChanged(false, error);
                    });
                    reported = true;
                }
                std::unique_lock lock(mutex_);
                wake_.wait_for(lock, std::chrono::milliseconds(backoffMs),
                               [&] { return stop_ || syncWanted_; });
                // With the default cap the pauses run 100, 200, 400, 800, 1600, 3200 and then 5000
                // ms; a new Synchronise cuts a pause short.
                backoffMs = std::min(backoffMs * 2, config_.maxBackoffMs);
                continue;
            }
            backoffMs = 100;
            online_ = true;
            bool wanted;
            {
                std::lock_guard lock(mutex_);
                wanted = syncWanted_;
                syncWanted_ = false;
            }
            {
                // Reported when asked for, or when the account comes back after a failed sign-in;
                // a mid-game reconnect is no news to the game.
                Post([this, wanted] {
                    // A connection lost in mid-game leaves status_ at Available unless a requested
                    // synchronisation failed, which is how a quiet reconnect is told from a
                    // recovered account.
                    const bool was = status_ == CloudAccountStatus::Available;
                    status_ = CloudAccountStatus::Available;
                    failure_ = CloudSignInFailure::None;
                    problem_ = CloudProblem::None;
                    if (was && !wanted) return;
                    auto subs = subscribers_;
                    for (auto& [t, e] : subs)
                        if (e.userChanged) e.userChanged(true, "");
                    for (auto& [t, e] : subs)
                        if (e.synchronised) e.synchronised(true);
                });
                reported = true;
            }
            // What the server holds now, after the sign-in so the game can read it: the initial
            // synchronisation (after a reconnect, what others wrote while we were away).
            for (const char* k : kKeys)
                Fetch(k, true, error);
        }
        if (!Flush(error)) continue;
        bool timedOut = false;
        // The short wait bounds how long a queued write or a stop goes unnoticed on a quiet
        // connection. No message means a timeout or a failure; the top of the loop tells them
        // apart by the connection state.
        auto msg = sub_.Read(50, error, timedOut);
        if (!msg) continue;
        // ["pmessage", pattern, "__keyspace@0__:player:<id>:<key>", event]
        if (msg->type == RedisReply::Type::Array && msg->elements.size() == 4 &&
            msg->elements[0].str == "pmessage") {
            const std::string& channel = msg->elements[2].str;
            const std::string prefix = "__keyspace@0__:" + ServerKey("");
            if (channel.rfind(prefix, 0) == 0) {
                // "__keyspace@0__:player:ann:Collection" leaves "Collection". The notice carries
                // no value, so Fetch asks for it over cmd_.
                const std::string key = channel.substr(prefix.size());
                for (const char* k : kKeys)
                    if (key == k) Fetch(key, false, error);
            }
        }
    }
}
