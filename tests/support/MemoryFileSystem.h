#pragma once
// An in-memory file system for the storage tests: it records every operation, can fail the n-th one,
// and can rebuild the disk a crash would leave after any prefix of its log under three models.
#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/storage/FileSystem.h"

class MemoryFileSystem : public FileSystem {
public:
    enum class OpKind { Create, Truncate, Write, Fsync, Close, Rename, Unlink, FsyncDir };
    struct Op {
        OpKind kind = OpKind::Create;
        std::string path, to;
        int inode = -1;    // the file the op acts on (for Rename: the one moved)
        int replaced = -1; // Rename/Unlink: the inode that lost its name
        std::string data;
        int step = 0;
    };
    // How much of an unfinished history a crash leaves on disk.
    enum class Model { ProcessCrash, PowerLoss, Hostile };
    // What happens to unsynced writes in a hostile rebuild.
    enum class DataFate { Landed, Torn, Zeroed, Lost };

    // ---- FileSystem ----
    int CreateNew(const std::string& path, int& handle) override {
        if (dir.count(path) || dirs.count(path)) return EEXIST;
        if (int e = Fault()) return e;
        int ino = static_cast<int>(content.size());
        content.emplace_back();
        dir[path] = ino;
        Record(Mk(OpKind::Create, path, "", ino));
        handle = nextHandle++;
        handles[handle] = ino;
        return 0;
    }
    int OpenAppend(const std::string& path, int& handle) override {
        auto it = dir.find(path);
        if (it == dir.end()) return dirs.count(path) ? EISDIR : ENOENT;
        if (int e = Fault()) return e;
        // Opening changes nothing on disk; the writes that follow land on the file's own data.
        handle = nextHandle++;
        handles[handle] = it->second;
        return 0;
    }
    int Write(int handle, std::string_view data) override {
        if (!handles.count(handle)) return EBADF;
        if (int e = Fault()) return e;
        content[handles[handle]].append(data);
        Op op = Mk(OpKind::Write, "", "", handles[handle]);
        op.data = std::string(data);
        Record(op);
        return 0;
    }
    int Fsync(int handle) override {
        if (!handles.count(handle)) return EBADF;
        if (++fsyncCalls[handle] > 1) fsyncRetried = true;
        if (int e = Fault()) return e;
        Record(Mk(OpKind::Fsync, "", "", handles[handle]));
        return 0;
    }
    int Close(int handle) override {
        if (!handles.count(handle)) return EBADF;
        int ino = handles[handle];
        handles.erase(handle);
        if (int e = Fault()) return e;
        Record(Mk(OpKind::Close, "", "", ino));
        return 0;
    }
    int Rename(const std::string& from, const std::string& to) override {
        auto it = dir.find(from);
        if (it == dir.end()) return ENOENT;
        if (int e = Fault()) return e;
        Op op = Mk(OpKind::Rename, from, to, it->second);
        auto old = dir.find(to);
        op.replaced = old == dir.end() ? -1 : old->second;
        dir[to] = it->second;
        dir.erase(from);
        Record(op);
        return 0;
    }
    int Unlink(const std::string& path) override {
        auto it = dir.find(path);
        if (it == dir.end()) return ENOENT;
        if (int e = Fault()) return e;
        Op op = Mk(OpKind::Unlink, path, "", it->second);
        op.replaced = it->second;
        dir.erase(it);
        Record(op);
        return 0;
    }
    int FsyncDir(const std::string& d) override {
        if (int e = Fault()) return e;
        Record(Mk(OpKind::FsyncDir, d, "", -1));
        return 0;
    }
    int ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes) override {
        if (auto e = readErrors.find(path); e != readErrors.end()) return e->second;
        auto it = dir.find(path);
        if (it == dir.end()) return ENOENT;
        if (content[it->second].size() > maxBytes) return EFBIG;
        out = content[it->second];
        return 0;
    }
    int List(const std::string& d, std::vector<std::string>& names) override {
        names.clear();
        std::string prefix = d + "/";
        for (const auto& [p, ino] : dir)
            if (p.rfind(prefix, 0) == 0 && p.find('/', prefix.size()) == std::string::npos)
                names.push_back(p.substr(prefix.size()));
        return 0;
    }
    int Lstat(const std::string& path, Entry& out) override {
        if (dir.count(path)) {
            out = Entry{Entry::Kind::Regular, modified};
            return 0;
        }
        if (dirs.count(path)) {
            out = Entry{Entry::Kind::Folder, modified};
            return 0;
        }
        return ENOENT;
    }
    bool Exists(const std::string& path) override { return dir.count(path) != 0 || dirs.count(path) != 0; }
    int MakeDirs(const std::string& path) override {
        dirs.insert(path);
        return 0;
    }

    // ---- recording and faults ----
    // Tags the following operations with a step number of the caller's script.
    void SetStep(int s) { step = s; }
    // Starts a fresh log; what is on disk now counts as durable.
    void StartRecording() {
        log.clear();
        baseDir = dir;
        baseContent = content;
        baseDirs = dirs;
        recording = true;
    }
    // Fails mutating operation number `n` (0-based, counted from now) with `err`; with `every`, also
    // every one after it.
    void FailAt(int n, int err, bool every) {
        failIndex = n;
        failErr = err;
        failEvery = every;
        mutCount = 0;
    }
    // Stops failing.
    void ClearFaults() { failIndex = -1; }

    const std::vector<Op>& Log() const { return log; }
    bool FsyncRetried() const { return fsyncRetried; }
    // The names on disk now.
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const auto& [p, i] : dir)
            out.push_back(p);
        return out;
    }
    // The text of a file now (empty when missing).
    std::string Text(const std::string& path) const {
        auto it = dir.find(path);
        return it == dir.end() ? std::string() : content[it->second];
    }
    // Writes a file directly (test set-up, not recorded).
    void Put(const std::string& path, const std::string& text) {
        auto it = dir.find(path);
        if (it == dir.end()) {
            dir[path] = static_cast<int>(content.size());
            content.push_back(text);
        } else {
            content[it->second] = text;
        }
    }
    // Makes every read of `path` fail with `err` (EACCES, EIO, ...), as a file the system will not read;
    // 0 reads it again.
    void FailReads(const std::string& path, int err) {
        if (err)
            readErrors[path] = err;
        else
            readErrors.erase(path);
    }
    // The modification time every entry reports.
    void SetModified(int64_t seconds) { modified = seconds; }
    // Removes a file directly (test set-up, not recorded).
    void Remove(const std::string& path) { dir.erase(path); }

    // How many distinct hostile rebuilds a prefix has (see Rebuild).
    int HostileVariants(size_t prefix) const {
        return (1 << std::min<int>(PendingDirOps(prefix), 6)) * 2 * 4;
    }

    // The disk after a crash that happened once the first `prefix` logged operations were issued.
    // ProcessCrash: all of them took effect. PowerLoss: only file data covered by a later fsync of that
    // file, and names covered by a later folder fsync. Hostile: only a completed folder fsync is
    // trusted (it flushes everything before it); the operations after the last one land in any subset
    // of names, in issue or reverse order, with writes landed, torn in half, zeroed or lost; `variant`
    // picks one combination (0 <= variant < HostileVariants(prefix)).
    MemoryFileSystem Rebuild(size_t prefix, Model model, int variant = 0) const {
        MemoryFileSystem out;
        out.dirs = baseDirs;
        if (model == Model::ProcessCrash) {
            out.dir = baseDir;
            out.content = baseContent;
            for (size_t i = 0; i < prefix; ++i)
                Apply(log[i], out.dir, out.content, DataFate::Landed);
            return out;
        }
        if (model == Model::PowerLoss) {
            std::map<std::string, int> vdir = baseDir, ddir = baseDir;
            std::vector<std::string> vcont = baseContent, dcont = baseContent;
            for (size_t i = 0; i < prefix; ++i) {
                const Op& op = log[i];
                Apply(op, vdir, vcont, DataFate::Landed);
                if (dcont.size() < vcont.size()) dcont.resize(vcont.size());
                if (op.kind == OpKind::Fsync) dcont[op.inode] = vcont[op.inode];
                if (op.kind == OpKind::FsyncDir) ddir = vdir;
            }
            out.dir = ddir;
            out.content = dcont;
            return out;
        }
        // Hostile.
        size_t barrier = 0;
        for (size_t i = 0; i < prefix; ++i)
            if (log[i].kind == OpKind::FsyncDir) barrier = i + 1;
        out.dir = baseDir;
        out.content = baseContent;
        for (size_t i = 0; i < barrier; ++i)
            Apply(log[i], out.dir, out.content, DataFate::Landed);
        std::vector<const Op*> dirOps, dataOps;
        for (size_t i = barrier; i < prefix; ++i) {
            const Op& op = log[i];
            if (op.kind == OpKind::Create || op.kind == OpKind::Rename || op.kind == OpKind::Unlink)
                dirOps.push_back(&op);
            else if (op.kind == OpKind::Write || op.kind == OpKind::Truncate)
                dataOps.push_back(&op);
        }
        // Inodes created after the barrier exist (empty) whether or not their names landed.
        for (size_t i = barrier; i < prefix; ++i)
            if (log[i].inode >= 0 && static_cast<size_t>(log[i].inode) >= out.content.size())
                out.content.resize(log[i].inode + 1);
        DataFate fate = static_cast<DataFate>(variant % 4);
        bool reverse = (variant / 4) % 2 == 1;
        int mask = variant / 8;
        std::set<int> tornInodes;
        for (const Op* op : dataOps) {
            if (tornInodes.count(op->inode)) continue;
            if (op->kind == OpKind::Truncate) {
                if (fate != DataFate::Lost) out.content[op->inode].clear();
                continue;
            }
            switch (fate) {
            case DataFate::Landed:
                out.content[op->inode] += op->data;
                break;
            case DataFate::Torn:
                out.content[op->inode] += op->data.substr(0, op->data.size() / 2);
                tornInodes.insert(op->inode);
                break;
            case DataFate::Zeroed:
                out.content[op->inode] += std::string(op->data.size(), '\0');
                break;
            case DataFate::Lost:
                break;
            }
        }
        std::vector<const Op*> landed;
        for (size_t k = 0; k < dirOps.size(); ++k)
            if (k >= 6 || (mask >> k) & 1) landed.push_back(dirOps[k]);
        if (reverse) std::reverse(landed.begin(), landed.end());
        for (const Op* op : landed)
            ApplyName(*op, out.dir);
        return out;
    }

private:
    static Op Mk(OpKind kind, std::string path, std::string to, int inode) {
        Op op;
        op.kind = kind;
        op.path = std::move(path);
        op.to = std::move(to);
        op.inode = inode;
        return op;
    }
    int Fault() {
        int idx = mutCount++;
        if (failIndex < 0) return 0;
        if (idx == failIndex || (failEvery && idx > failIndex)) return failErr;
        return 0;
    }
    void Record(Op op) {
        if (!recording) return;
        op.step = step;
        log.push_back(std::move(op));
    }
    int PendingDirOps(size_t prefix) const {
        size_t barrier = 0;
        for (size_t i = 0; i < prefix; ++i)
            if (log[i].kind == OpKind::FsyncDir) barrier = i + 1;
        int n = 0;
        for (size_t i = barrier; i < prefix; ++i)
            if (log[i].kind == OpKind::Create || log[i].kind == OpKind::Rename ||
                log[i].kind == OpKind::Unlink)
                ++n;
        return n;
    }
    static void ApplyName(const Op& op, std::map<std::string, int>& d) {
        switch (op.kind) {
        case OpKind::Create:
            d[op.path] = op.inode;
            break;
        case OpKind::Rename: {
            auto it = d.find(op.path);
            if (it != d.end() && it->second == op.inode) d.erase(it);
            d[op.to] = op.inode;
            break;
        }
        case OpKind::Unlink: {
            auto it = d.find(op.path);
            if (it != d.end() && it->second == op.inode) d.erase(it);
            break;
        }
        default:
            break;
        }
    }
    static void Apply(const Op& op, std::map<std::string, int>& d, std::vector<std::string>& c, DataFate) {
        if (op.inode >= 0 && static_cast<size_t>(op.inode) >= c.size()) c.resize(op.inode + 1);
        switch (op.kind) {
        case OpKind::Create:
            d[op.path] = op.inode;
            break;
        case OpKind::Truncate:
            c[op.inode].clear();
            break;
        case OpKind::Write:
            c[op.inode] += op.data;
            break;
        case OpKind::Rename:
        case OpKind::Unlink:
            ApplyName(op, d);
            break;
        default:
            break;
        }
    }

    std::map<std::string, int> dir, baseDir;
    std::vector<std::string> content, baseContent;
    std::set<std::string> dirs, baseDirs;
    std::map<std::string, int> readErrors;
    int64_t modified = 0;
    std::map<int, int> handles;
    std::map<int, int> fsyncCalls;
    std::vector<Op> log;
    int nextHandle = 3;
    int step = 0;
    bool recording = false;
    bool fsyncRetried = false;
    int failIndex = -1, failErr = 0, mutCount = 0;
    bool failEvery = false;
};
