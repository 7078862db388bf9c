/*
 * Keeps string values in a shared folder, one JSON file per key, each tagged with the id of the
 * installation that wrote it. Open checks the folder and starts a thread that sleeps on inotify;
 * the thread posts the names of touched keys to the completion queue, and the posted call rereads
 * those files and tells the subscribers. known_ and the writer tag filter out what is not news.
 * The thread itself touches neither known_ nor subscribers_, so they need no lock while callers
 * stay on the thread that drains the queue.
 */
#include "platform/services/FolderCloudStore.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <random>
#include <set>

#include "platform/core/CompletionQueue.h"
#include "platform/storage/JsonFileStore.h"
#include "platform/storage/PosixFileSystem.h"

namespace {
// Only these keys are watched and announced. GetString and SetString take other names too, but a
// change to such a file reaches no subscriber.
const std::array<const char*, 3> kKeys = {"UserInfo", "UserMiscInfo", "Collection"};

// The whole name must match, so a file beside a key with something added to its name is ignored.
bool IsKey(std::string_view name) {
    for (const char* k : kKeys)
        if (name == k) return true;
    return false;
}
} // namespace

std::string FolderCloudStore::DeviceIdIn(const std::string& dataDir) {
    PosixFileSystem fs;
    JsonFileStore store(fs, dataDir);
    // An empty id would take every peer file without a writer for one of ours: make a new one.
    if (auto doc = store.Read("cloudDevice");
        doc && doc->contains("id") && (*doc)["id"].is_string() && !(*doc)["id"].get<std::string>().empty())
        return (*doc)["id"].get<std::string>();
    std::random_device rd;
    static const char hex[] = "0123456789abcdef";
    // Sixteen hex digits make 64 random bits. Two installations with the same id would each take
    // the other's writes for their own and never report them.
    std::string id;
    for (int i = 0; i < 16; ++i)
        id += hex[rd() % 16];
    store.Write("cloudDevice", nlohmann::ordered_json{{"id", id}});
    return id;
}

FolderCloudStore::FolderCloudStore(std::string folder, std::string deviceId,
                                   std::shared_ptr<CompletionQueue> queue,
                                   std::function<void(std::string_view)> log)
    : folder_(std::move(folder)), deviceId_(std::move(deviceId)), queue_(std::move(queue)),
      log_(std::move(log)) {
    // files_ is built on *fs_, so fs_ has to exist first. An unusable folder does not stop
    // construction: usable_ stays false and Synchronise tries again.
    fs_ = std::make_unique<PosixFileSystem>();
    files_ = std::make_unique<JsonFileStore>(*fs_, folder_);
    Open();
}

CloudProblem FolderCloudStore::ProblemOf(int error) {
    switch (error) {
    // Zero maps to None, so Open can pass its result straight through and clear the problem of an
    // earlier try.
    case 0:
        return CloudProblem::None;
    case ENOENT:
        return CloudProblem::NotThere;
    case EACCES:
    case EPERM:
        return CloudProblem::NoPermission;
    case EROFS:
        return CloudProblem::ReadOnly;
    // mkdir gives EEXIST when a plain file already has the name, and ENOTDIR when a parent in the
    // path is one.
    case ENOTDIR:
    case EEXIST:
        return CloudProblem::NotAFolder;
    case ENOSPC:
    case EDQUOT:
        return CloudProblem::DiskFull;
    default:
        return CloudProblem::Other;
    }
}

// Called again only while usable_ is false. That failure returns before any descriptor or thread
// is made, so a retry has nothing to release.
void FolderCloudStore::Open() {
    int rc = fs_->MakeDirs(folder_);
    // A folder we may not write in holds nothing of ours: say so now rather than at the first save.
    if (rc == 0 && access(folder_.c_str(), W_OK | X_OK) != 0) rc = errno;
    problem_ = ProblemOf(rc);
    if (rc != 0) {
        if (log_) log_("[QZ] CLOUD FOLDER UNUSABLE: " + folder_ + ": " + std::strerror(rc));
        return;
    }
    // Set before the watch is tried: without inotify the folder can still be read and written, and
    // others' changes are then found by Synchronise alone.
    usable_ = true;
    // Non-blocking, because Watch reads until nothing is left; a blocking read would hang there
    // and miss the wake-up from the destructor.
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // A finished file arrives by rename (our own writes, a sync tool's) or by a closed write.
    if (inotify_ < 0 || wake_ < 0 ||
        inotify_add_watch(inotify_, folder_.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
        if (log_) log_("[QZ] CLOUD FOLDER NOT WATCHED: " + folder_ + ": " + std::strerror(errno));
        return;
    }
    // Started last, so the thread finds both descriptors in place.
    watcher_ = std::thread([this] { Watch(); });
}

// The order matters: the flag first turns away callbacks still in the queue, then the thread is
// woken and joined, and only then are the descriptors it polls closed.
FolderCloudStore::~FolderCloudStore() {
    alive_->store(false);
    if (watcher_.joinable()) {
        uint64_t one = 1;
        // Adding one to the eventfd makes it readable, which ends the endless poll in Watch.
        [[maybe_unused]] auto n = write(wake_, &one, sizeof one);
        watcher_.join();
    }
    if (inotify_ >= 0) close(inotify_);
    if (wake_ >= 0) close(wake_);
}

// Watcher thread: collects the key files named by each batch of events and hands them to the main thread.
void FolderCloudStore::Watch() {
    std::array<char, 4096> buf{};
    for (;;) {
        pollfd fds[2] = {{inotify_, POLLIN, 0}, {wake_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Looked at before the folder's events, so shutdown does not wait for a batch to be
        // handled.
        if (fds[1].revents) return;
        // A set, so a key saved several times in one batch is reread once.
        std::set<std::string> keys;
        for (;;) {
            ssize_t n = read(inotify_, buf.data(), buf.size());
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                auto* e = reinterpret_cast<inotify_event*>(buf.data() + at);
                if (e->len > 0 && IsKey(e->name)) keys.insert(e->name);
                // Records vary in length: a 16-byte header plus a padded name. "UserInfo" padded
                // to 16 bytes moves `at` on by 32.
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        if (keys.empty()) continue;
        // The callback owns a share of the flag, so it can test it after the store is gone and
        // leave `this` alone.
        auto alive = alive_;
        std::vector<std::string> list(keys.begin(), keys.end());
        queue_->Post([this, alive, list] {
            if (alive->load()) Changed(list, CloudChangeReason::ServerChange);
        });
    }
}

// Gives nothing for a missing file or a value that is not a string. A missing writer becomes an
// empty name, which counts as foreign as long as deviceId_ is not empty.
std::optional<FolderCloudStore::Value> FolderCloudStore::Read(const std::string& key) {
    if (!usable_) return std::nullopt;
    auto doc = files_->Read(key);
    if (!doc) return std::nullopt;
    auto v = doc->find("value");
    auto w = doc->find("writer");
    if (v == doc->end() || !v->is_string()) return std::nullopt;
    return Value{v->get<std::string>(), w != doc->end() && w->is_string() ? w->get<std::string>() : ""};
}

void FolderCloudStore::Changed(const std::vector<std::string>& keys, CloudChangeReason reason) {
    std::vector<std::string> changed;
    for (const auto& k : keys) {
        auto v = Read(k);
        // Our own writes and files that did not change are not news.
        if (!v || v->writer == deviceId_ || known_[k] == v->text) continue;
        // Remembered before the subscribers hear of it, so a second event for the same text is
        // dropped. With "a" known, a peer's "a" is skipped and its "b" is stored and reported.
        known_[k] = v->text;
        changed.push_back(k);
    }
    if (changed.empty()) return;
    // A copy, so a handler may subscribe or unsubscribe without breaking the loop. One removed
    // midway is still called this round.
    auto subs = subscribers_;
    for (auto& [t, e] : subs)
        if (e.dataChanged) e.dataChanged(reason, changed);
}

int FolderCloudStore::Subscribe(CloudEvents events) {
    subscribers_[next_] = std::move(events);
    return next_++;
}

// The folder is retried at once, but the events are posted and arrive in a fixed order: user,
// synchronised, then changed keys.
void FolderCloudStore::Synchronise() {
    // A folder that could not be used may be there now (a share mounted, a file moved out of the way).
    if (!usable_) Open();
    auto alive = alive_;
    queue_->Post([this, alive] {
        if (!alive->load()) return;
        auto subs = subscribers_;
        for (auto& [t, e] : subs)
            if (e.userChanged) e.userChanged(usable_, usable_ ? "" : "the cloud folder is unusable");
        for (auto& [t, e] : subs)
            if (e.synchronised) e.synchronised(usable_);
        // Goes through all the keys, which also finds writes made before the watch began.
        Changed({kKeys.begin(), kKeys.end()}, CloudChangeReason::InitialSyncChange);
    });
}

// Reads the file afresh and leaves known_ alone, so a peer's change seen here first is still
// announced.
std::optional<std::string> FolderCloudStore::GetString(const std::string& key) {
    auto v = Read(key);
    if (!v) return std::nullopt;
    return v->text;
}

void FolderCloudStore::SetString(const std::string& key, const std::string& value) {
    if (!usable_) return;
    if (!files_->Write(key, nlohmann::ordered_json{{"value", value}, {"writer", deviceId_}})) {
        if (log_) log_("[QZ] CLOUD FOLDER WRITE FAILED: " + key);
        return;
    }
    // Only after a successful write: known_ must not claim text that never reached the folder.
    known_[key] = value;
}

CloudUser FolderCloudStore::ActiveUser() {
    // A folder that cannot be made may be a share not mounted yet: not a refusal.
    if (!usable_) return {"", CloudAccountStatus::NoAccount, CloudSignInFailure::Unreachable, problem_};
    return {folder_, CloudAccountStatus::Available};
}
