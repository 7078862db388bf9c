#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class CloudAccountStatus { CouldNotDetermine, Available, Restricted, NoAccount };
enum class CloudChangeReason { ServerChange, InitialSyncChange, QuotaViolationChange, AccountChange };

// Why the last sign-in gave no available account. An unreachable server (refused connection, timeout,
// unknown host, a folder not there) says nothing about the account, so the next start tries again; a
// refusal does.
enum class CloudSignInFailure { None, Unreachable, Refused };

// The signed-in cloud user.
struct CloudUser {
    std::string id;
    CloudAccountStatus accountStatus = CloudAccountStatus::CouldNotDetermine;
    // Set while `accountStatus` is not Available; None when no sign-in was tried.
    CloudSignInFailure failure = CloudSignInFailure::None;
};

// What a subscriber hears from the cloud store, always on the main thread.
struct CloudEvents {
    // The cloud user changed or signed in: whether that worked, and why not.
    std::function<void(bool ok, const std::string& error)> userChanged;
    // A synchronisation finished.
    std::function<void(bool ok)> synchronised;
    // Values changed elsewhere (never this device's own writes): why, and which keys.
    std::function<void(CloudChangeReason reason, const std::vector<std::string>& keys)> dataChanged;
};

// The player's cloud key-value store: string values by key, belonging to the signed-in player.
class CloudKeyValueStore {
public:
    virtual ~CloudKeyValueStore() = default;
    // Starts delivering events to `events`; returns a token for Unsubscribe.
    virtual int Subscribe(CloudEvents events) = 0;
    // Stops delivering to a subscriber.
    virtual void Unsubscribe(int token) = 0;
    // Synchronises with the server, signing the player in first when needed.
    virtual void Synchronise() = 0;
    // The value of a key, or nothing when the key has none.
    virtual std::optional<std::string> GetString(const std::string& key) = 0;
    // Sets the value of a key.
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // The active cloud user.
    virtual CloudUser ActiveUser() = 0;
    // True when the game service's local player is signed in.
    virtual bool IsPlayerAuthenticated() = 0;
};
