#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/services/CloudKeyValueStore.h"

class CompletionQueue;
class FileSystem;
class JsonFileStore;

// A cloud kept in a folder that several installations share (directly, or kept in step by a file-sync
// tool): one crash-safe file per key, each naming the installation that wrote it. A watcher thread
// hears other processes' changes (inotify) and the events are delivered through `queue` on the main
// thread; this installation's own writes are never reported back.
class FolderCloudStore : public CloudKeyValueStore {
public:
    // Works in `folder` (made when missing) as the installation `deviceId`; `log` hears problems.
    FolderCloudStore(std::string folder, std::string deviceId, std::shared_ptr<CompletionQueue> queue,
                     std::function<void(std::string_view)> log);
    ~FolderCloudStore() override;

    int Subscribe(CloudEvents events) override;
    void Unsubscribe(int token) override { subscribers_.erase(token); }
    // Tries the folder again when it could not be used; reports the user (signed in when the folder is
    // usable), then the keys others wrote meanwhile.
    void Synchronise() override;
    std::optional<std::string> GetString(const std::string& key) override;
    void SetString(const std::string& key, const std::string& value) override;
    CloudUser ActiveUser() override;
    bool IsPlayerAuthenticated() override { return usable_; }
    CloudPlace Place() override { return {CloudPlace::Kind::Folder, folder_, ""}; }

    // The installation id kept in `dataDir` (made on first use): tells this device's writes from others'.
    static std::string DeviceIdIn(const std::string& dataDir);
    // What an errno from making or entering the folder means to the player.
    static CloudProblem ProblemOf(int error);

private:
    // Makes the folder when missing and starts watching it; on failure notes the problem.
    void Open();
    struct Value {
        std::string text, writer;
    };
    std::optional<Value> Read(const std::string& key);
    // Main thread: the file of `key` changed on disk.
    void Changed(const std::vector<std::string>& keys, CloudChangeReason reason);
    void Watch();

    std::string folder_, deviceId_;
    std::shared_ptr<CompletionQueue> queue_;
    std::function<void(std::string_view)> log_;
    std::unique_ptr<FileSystem> fs_;
    std::unique_ptr<JsonFileStore> files_;
    bool usable_ = false;
    CloudProblem problem_ = CloudProblem::None;
    std::map<int, CloudEvents> subscribers_;
    int next_ = 1;
    // What each key held when this installation last read or wrote it.
    std::map<std::string, std::string> known_;
    int inotify_ = -1, wake_ = -1;
    std::thread watcher_;
    // Main-thread state shared with the posted callbacks, which may land after we are gone.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};
