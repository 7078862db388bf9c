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

// What stood in the way of the last sign-in, in terms a player can be told in their language.
enum class CloudProblem {
    None,
    NotConfigured,      // no folder or server is named in the settings
    SettingsIncomplete, // a server is named without a usable address, player or password file
    NotThere,           // the folder (or a folder above it) is missing and cannot be made
    NoPermission,       // this user may not write in the folder
    ReadOnly,           // the folder is on a read-only file system
    NotAFolder,         // a file stands where the folder should be
    DiskFull,           // no room left where the folder is
    HostUnknown,        // the server's name cannot be looked up
    NoAnswer,           // the server does not answer (down, wrong port, no network, timed out)
    SecureConnection,   // the encrypted connection failed (certificate, caFile)
    SignInRefused,      // the server refused the player's name or password
    Other,              // anything else; the error text says more
};

// Where a cloud store keeps the values, for telling the player.
struct CloudPlace {
    enum class Kind {
        Platform, // the device platform's own account service
        None,     // nowhere: nothing is named in the settings, or what is named cannot be used
        Folder,   // a folder shared between installations
        Server,   // a Redis server
    };
    Kind kind = Kind::Platform;
    std::string where;  // the folder's path, or the server's "host:port" (also an unusable one's)
    std::string player; // the player's name on the server
};

// The signed-in cloud user.
struct CloudUser {
    std::string id;
    CloudAccountStatus accountStatus = CloudAccountStatus::CouldNotDetermine;
    // Set while `accountStatus` is not Available; None when no sign-in was tried.
    CloudSignInFailure failure = CloudSignInFailure::None;
    // What stood in the way, set with `failure`.
    CloudProblem problem = CloudProblem::None;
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
    // Where the values are kept; the platform's own service unless a store says otherwise.
    virtual CloudPlace Place() { return {}; }
};
