/*
 * Stores each JSON document with a checksum over its own text and keeps the previous save beside
 * it as a backup. Encode and Decode are the two ends of the format and must agree on the exact
 * bytes hashed. Read tries the file, then the backup, and only afterwards lets Settle decide what
 * happens to a copy that gave nothing. Write goes through a temp file and two renames, each
 * followed by a folder sync, and the order of those steps is what lets Read find a complete copy
 * after a crash.
 */
#include "platform/storage/JsonFileStore.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/log/Log.h"
#include "platform/storage/JsonText.h"
#include "platform/storage/RegularFile.h"
#include "platform/storage/Sha256.h"
#include "platform/storage/StorageError.h"
#include "platform/storage/TempFile.h"

namespace {
constexpr const char* kCheckMember = "#sha256";

// Both the hashed text and the stored text come from this compact form. Members keep their order,
// so a parsed document dumps to the same bytes that were hashed when it was saved. Invalid UTF-8
// is replaced instead of making dump throw.
std::string Canonical(const nlohmann::ordered_json& doc) {
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string ErrorText(int err) { return RegularFile::Why(err, JsonFileStore::kMaxFileBytes); }

std::string TimeStamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}
} // namespace

JsonFileStore::JsonFileStore(FileSystem& fs, std::string dir, Unreadable unreadable)
    : fs(fs), dir(std::move(dir)), unreadable(unreadable) {}

std::string JsonFileStore::PathOf(const std::string& name) const {
    return dir.empty() ? name : dir + "/" + name;
}

// A value that is not an object is stored as an empty object. A check member already in `doc` is
// dropped first, so it never enters the sum; the trailing newline is outside the sum too.
std::string JsonFileStore::Encode(const nlohmann::ordered_json& doc) {
    nlohmann::ordered_json body = doc.is_object() ? doc : nlohmann::ordered_json::object();
    body.erase(kCheckMember);
    std::string sum = Sha256::Hex(Canonical(body));
    body[kCheckMember] = sum;
    return Canonical(body) + "\n";
}

std::optional<nlohmann::ordered_json> JsonFileStore::Decode(const std::string& text, std::string* why) {
    auto fail = [why](std::string reason) -> std::optional<nlohmann::ordered_json> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    JsonText::Failure failure;
    auto parsed = JsonText::ParseOrdered(text, &failure, {kMaxFileBytes, kMaxDepth});
    if (!parsed) return fail(std::move(failure.why));
    nlohmann::ordered_json& doc = *parsed;
    if (!doc.is_object()) return fail("not a JSON object");
    auto it = doc.find(kCheckMember);
    if (it == doc.end() || !it->is_string()) return fail("no check value");
    std::string expected = it->get<std::string>();
    // The sum was taken without this member, so it has to go before hashing. `doc` refers into
    // `parsed`, so the document returned lacks it as well.
    doc.erase(kCheckMember);
    if (Sha256::Hex(Canonical(doc)) != expected) return fail("check value mismatch");
    return parsed;
}

bool JsonFileStore::KeepAside(const std::string& fileName, const std::string& why) {
    std::string base = fileName + ".corrupt-" + TimeStamp();
    std::string target = base;
    // A second copy of the same file moved aside within one second would get the same name, so it
    // becomes "-2", the next "-3" and so on.
    for (int n = 2; fs.Exists(PathOf(target)) && n < 100; ++n)
        target = base + "-" + std::to_string(n);
    int rc = fs.Rename(PathOf(fileName), PathOf(target));
    if (rc == 0) {
        Log::Info("[storage] unreadable file " + PathOf(fileName) + " (" + why + ") moved aside as " +
                  target);
        fs.FsyncDir(dir);
        if (onKeptAside) onKeptAside(fileName, why);
        return true;
    }
    Log::Info("[storage] unreadable file " + PathOf(fileName) + " (" + why +
              ") could not be moved aside: " + ErrorText(rc));
    return false;
}

// A result of nothing with `rc` 0 means the bytes were read but Decode refused them. For an absent
// file `why` is left untouched; in the other failures it is filled.
std::optional<nlohmann::ordered_json> JsonFileStore::Load(const std::string& fileName, int& rc,
                                                          std::string& why) {
    std::string text;
    rc = fs.ReadWholeFile(PathOf(fileName), text, kMaxFileBytes);
    if (rc == ENOENT) return std::nullopt;
    if (rc == EFBIG) {
        why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    if (rc != 0) {
        why = "unreadable: " + ErrorText(rc);
        return std::nullopt;
    }
    return Decode(text, &why);
}

void JsonFileStore::Settle(const std::string& fileName, int rc, const std::string& why) {
    if (rc == ENOENT) return;
    if (StorageError::IsUnreadable(rc)) {
        // The file may be fine and the disk briefly not: leave it where it is.
        Log::Info("[storage] cannot read " + PathOf(fileName) + ": " + ErrorText(rc));
        return;
    }
    KeepAside(fileName, why);
}

std::optional<nlohmann::ordered_json> JsonFileStore::Read(const std::string& name, std::string* from) {
    // Set before anything is read, so `from` holds the plain name even when no document is found.
    if (from) *from = name;
    int rc = 0;
    std::string why;
    if (auto doc = Load(name, rc, why)) return doc;
    if (unreadable == Unreadable::Stop && StorageError::IsUnreadable(rc))
        throw StorageError::Unreadable(PathOf(name), rc, kMaxFileBytes);
    // The backup is one save older: the file a crash may have cut short replaced it last. It is read
    // before anything is moved aside, so a start that stops on it leaves the folder as it was.
    const std::string backup = name + ".bak";
    int backupRc = 0;
    std::string backupWhy;
    auto doc = Load(backup, backupRc, backupWhy);
    if (unreadable == Unreadable::Stop && StorageError::IsUnreadable(backupRc))
        throw StorageError::Unreadable(PathOf(backup), backupRc, kMaxFileBytes);
    // Moving a damaged file away also protects the backup: Write renames whatever regular file it
    // finds under `name` over ".bak", which would replace the good copy with the damaged one. This
    // happens even when the backup gave a document.
    Settle(name, rc, why);
    if (!doc) Settle(backup, backupRc, backupWhy);
    if (doc && from) *from = backup;
    return doc;
}

bool JsonFileStore::Write(const std::string& name, const nlohmann::ordered_json& doc) {
    const std::string path = PathOf(name);
    const std::string bytes = Encode(doc);
    auto fail = [&](const char* step, int err) {
        Log::Info("[storage] SAVE FAIL " + path + " (" + step + "): " + ErrorText(err));
        // 0 means that the last write went through, so a failure without a code is recorded as
        // EIO.
        lastWriteError = err ? err : EIO;
        return false;
    };
    // The temp file removes itself on every way out below unless it was moved into place.
    TempFile tmp(fs, path);
    if (int rc = tmp.Open()) return fail("open", rc);
    if (int rc = tmp.Write(bytes)) return fail("write", rc);
    // The new bytes must be on disk before any rename, or `name` could come to point at content
    // that a crash then loses.
    if (int rc = tmp.Finish()) return fail("fsync", rc);
    FileSystem::Entry current;
    if (int rc = fs.Lstat(path, current); rc == 0) {
        // Keep the last good file until the new one is in place, so a rename that lands before the
        // data still leaves a copy that verifies. Only a regular file is ours to move.
        if (current.kind != FileSystem::Entry::Kind::Regular)
            return fail("replace", RegularFile::kNotRegular);
        // From here until MoveIntoPlace nothing exists under `name`. A crash or a failure in
        // between leaves the last document only in the backup, where Read finds it.
        if (int rc2 = TempFile::RenameOverRegular(fs, path, path + ".bak")) return fail("keep backup", rc2);
        // Makes the backup's new name durable before the second rename starts.
        if (int rc2 = fs.FsyncDir(dir)) return fail("sync folder", rc2);
    } else if (rc != ENOENT) {
        return fail("look up", rc);
    }
    if (int rc = tmp.MoveIntoPlace()) return fail("rename", rc);
    // When this sync fails the result is false although the new document is already in place under
    // `name`.
    if (int rc = fs.FsyncDir(dir)) return fail("sync folder", rc);
    // Once a run per name is enough to keep a killed process's leftovers from piling up.
    if (std::find(swept.begin(), swept.end(), name) == swept.end()) {
        swept.push_back(name);
        TempFile::RemoveStale(fs, path);
    }
    lastWriteError = 0;
    return true;
}

std::vector<JsonFileStore::Problem> JsonFileStore::Verify(const std::string& name) {
    std::vector<Problem> out;
    for (const std::string& n : {name, name + ".bak"}) {
        int rc = 0;
        std::string why;
        if (!Load(n, rc, why) && rc != ENOENT) out.push_back(Problem{n, why});
    }
    return out;
}

bool JsonFileStore::Remove(const std::string& name) {
    bool ok = true;
    // A failure on the first file does not stop the attempt on the second, and an absent file
    // counts as removed.
    for (const std::string& n : {name, name + ".bak"}) {
        int rc = fs.Unlink(PathOf(n));
        if (rc != 0 && rc != ENOENT) {
            Log::Info("[storage] cannot remove " + PathOf(n) + ": " + ErrorText(rc));
            ok = false;
        }
    }
    if (fs.FsyncDir(dir) != 0) ok = false;
    return ok;
}
