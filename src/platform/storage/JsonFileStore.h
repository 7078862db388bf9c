#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/FileSystem.h"

// JSON documents kept crash-safely in one folder. A write goes to a temp file of its own, is fsynced, the
// current file is renamed to "<name>.bak" (the folder fsynced), and the temp file is renamed over "<name>"
// (the folder fsynced again). Each document carries a "#sha256" member over its other members, so a file torn
// by a crash is recognised; it is moved aside as "<name>.corrupt-<time>" and the ".bak" copy is read.
class JsonFileStore {
public:
    // A file of the folder that gives no document, and why.
    struct Problem {
        std::string file; // the name inside the folder
        std::string why;  // "cut short after 100 bytes", "check value mismatch", "not JSON (...)", ...
    };

    // What Read does with a copy that is there but cannot be read (no permission, an I/O error, a folder).
    enum class Unreadable {
        Skip, // logs it and reads on, as for a file that is not there
        Stop, // throws StorageError: the player's own records, which a default must never replace
    };

    // Works on the files of `dir` through `fs`.
    JsonFileStore(FileSystem& fs, std::string dir, Unreadable unreadable = Unreadable::Skip);

    // The document of `name`, from the file or its backup; nothing when neither holds a valid one. `from`
    // (when given) receives the file it came from. With Unreadable::Stop, throws StorageError when either
    // copy is there but cannot be read.
    std::optional<nlohmann::ordered_json> Read(const std::string& name, std::string* from = nullptr);
    // Moves the file `fileName` of the folder aside as "<fileName>.corrupt-<time>", as a torn file is;
    // false when it could not be moved.
    bool KeepAside(const std::string& fileName, const std::string& why);
    // Hears every file moved aside (torn, failing its check, or kept by the caller): its name and why.
    void SetOnKeptAside(std::function<void(const std::string& file, const std::string& why)> fn) {
        onKeptAside = std::move(fn);
    }
    // Writes `doc` (an object) as the new content of `name`; false, with a log line, when it failed.
    bool Write(const std::string& name, const nlohmann::ordered_json& doc);
    // The error code of the last Write that failed (ENOSPC, EROFS, ...); 0 after one that went through.
    int LastWriteError() const { return lastWriteError; }
    // Checks `name` and its backup as Read reads them, but moves nothing aside: one entry for each of the two
    // that exists and is unreadable or does not verify, none when both are good or absent.
    std::vector<Problem> Verify(const std::string& name);
    // Removes `name` and its backup; false when a removal failed for another reason than absence.
    bool Remove(const std::string& name);
    // The folder of the documents.
    const std::string& Dir() const { return dir; }
    // The file system underneath.
    FileSystem& Files() { return fs; }

    // The text of `doc` with its check member.
    static std::string Encode(const nlohmann::ordered_json& doc);
    // The document of `text` without its check member; nothing when it does not parse or verify, and then
    // `why` (when given) says what is wrong: cut short, not JSON, not an object, no check value, mismatch.
    static std::optional<nlohmann::ordered_json> Decode(const std::string& text, std::string* why = nullptr);

    static constexpr size_t kMaxFileBytes = 8u << 20;
    // Deeper than any record the game writes; a deeper document is damaged, not data.
    static constexpr int kMaxDepth = 16;

private:
    std::string PathOf(const std::string& name) const;
    // What a read of a copy that gave no document leaves: absent stays absent, unreadable stays where it
    // is (with a log line), damaged is moved aside.
    void Settle(const std::string& fileName, int rc, const std::string& why);
    // Reads and decodes one file; `rc` is the read's result (ENOENT: absent), `why` the problem if any.
    std::optional<nlohmann::ordered_json> Load(const std::string& fileName, int& rc, std::string& why);

    FileSystem& fs;
    std::string dir;
    Unreadable unreadable;
    std::vector<std::string> swept; // names whose stale temp files this run has removed
    std::function<void(const std::string&, const std::string&)> onKeptAside;
    int lastWriteError = 0;
};
