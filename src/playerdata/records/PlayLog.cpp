#include "playerdata/records/PlayLog.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/log/Log.h"
#include "playerdata/records/RecordChecks.h"

namespace {
// FNV-1a over the line's fields: enough to tell a torn or zeroed line from a whole one.
uint32_t Check(std::string_view text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

bool Number(std::string_view s, int64_t hi, int32_t& out) {
    if (s.empty() || s.size() > 10) return false;
    int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < 0 || v > hi) return false;
    out = static_cast<int32_t>(v);
    return true;
}
} // namespace

PlayLog::PlayLog(FileSystem& fs, std::string dir) : fs(fs), dir(std::move(dir)) {}

std::string PlayLog::Line(const PlayLogEntry& e) {
    std::string body = e.date.ToString() + (e.kind == PlayLogEntry::Kind::Daily ? " daily " : " level ") +
                       CountryTypeName(e.language) + " " + std::to_string(e.stage) + " " +
                       std::to_string(e.level) + " " + std::to_string(e.hints) + " " +
                       std::to_string(e.seconds) + " " + std::to_string(e.words);
    char check[16];
    std::snprintf(check, sizeof check, " #%08x\n", Check(body));
    return body + check;
}

bool PlayLog::Parse(std::string_view line, PlayLogEntry& out) {
    if (line.size() + 1 > kMaxLineBytes) return false;
    auto hash = line.rfind(" #");
    if (hash == std::string_view::npos || line.size() - hash != 10) return false;
    uint32_t want = 0;
    auto hex = line.substr(hash + 2);
    auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), want, 16);
    if (ec != std::errc() || p != hex.data() + hex.size()) return false;
    std::string_view body = line.substr(0, hash);
    if (Check(body) != want) return false;
    std::vector<std::string_view> f;
    for (size_t at = 0; at <= body.size();) {
        size_t sp = body.find(' ', at);
        if (sp == std::string_view::npos) sp = body.size();
        f.push_back(body.substr(at, sp - at));
        at = sp + 1;
    }
    if (f.size() != 8) return false;
    PlayLogEntry e;
    auto date = CalendarDate::Parse(f[0]);
    auto lang = CountryTypeFromName(f[2]);
    if (!date || (f[1] != "level" && f[1] != "daily") || !lang || !IsContentLanguage(*lang)) return false;
    e.date = *date;
    e.kind = f[1] == "daily" ? PlayLogEntry::Kind::Daily : PlayLogEntry::Kind::Level;
    e.language = *lang;
    if (!Number(f[3], RecordChecks::kMaxLevel, e.stage) || !Number(f[4], RecordChecks::kMaxLevel, e.level) ||
        !Number(f[5], RecordChecks::kMaxCount, e.hints) ||
        !Number(f[6], RecordChecks::kMaxCount, e.seconds) || !Number(f[7], RecordChecks::kMaxCount, e.words))
        return false;
    out = e;
    return true;
}

void PlayLog::ReadFile(const std::string& name, std::vector<PlayLogEntry>& out, size_t& lines, bool& torn) {
    lines = 0;
    torn = false;
    std::string text;
    // Slack over the bound for a file someone padded: still read, its lines checked one by one.
    int rc = fs.ReadWholeFile(dir + "/" + name, text, kSegmentLines * kMaxLineBytes * 2);
    if (rc == ENOENT) return;
    if (rc != 0) {
        Log::Warn("[QZ] play log " + name + " not read (error " + std::to_string(rc) + "); taken as empty");
        // Full, so the next clear starts a fresh file instead of writing after what could not be read.
        lines = kSegmentLines;
        return;
    }
    for (size_t at = 0; at < text.size();) {
        size_t nl = text.find('\n', at);
        ++lines;
        if (nl == std::string::npos) {
            // A last line without its newline is one a crash cut short.
            torn = true;
            ++dropped;
            break;
        }
        PlayLogEntry e;
        if (Parse(std::string_view(text).substr(at, nl - at), e))
            out.push_back(e);
        else
            ++dropped;
        at = nl + 1;
    }
}

void PlayLog::Load() {
    entries.clear();
    dropped = 0;
    size_t oldLines = 0;
    bool oldTorn = false;
    ReadFile(kOldFile, entries, oldLines, oldTorn);
    oldCount = entries.size();
    ReadFile(kFile, entries, currentLines, currentTorn);
    if (dropped) Log::Info("[QZ] play log: " + std::to_string(dropped) + " unusable lines dropped");
}

bool PlayLog::Rotate() {
    // The full file becomes the old one in one rename; a crash leaves either name set, both complete.
    int rc = fs.Rename(dir + "/" + kFile, dir + "/" + kOldFile);
    if (rc != 0 && rc != ENOENT) return false;
    if (fs.FsyncDir(dir) != 0) return false;
    entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(oldCount));
    oldCount = entries.size();
    currentLines = 0;
    currentTorn = false;
    return true;
}

bool PlayLog::Append(const PlayLogEntry& e) {
    entries.push_back(e);
    const std::string path = dir + "/" + kFile;
    if (currentLines >= kSegmentLines && !Rotate()) {
        Log::Warn("[QZ] play log not rotated; the clear is kept for this run only");
        return false;
    }
    int h = -1;
    bool created = false;
    int rc = fs.OpenAppend(path, h);
    if (rc == ENOENT) {
        rc = fs.CreateNew(path, h);
        created = rc == 0;
    }
    if (rc != 0) {
        Log::Warn("[QZ] play log not opened (" + std::string(std::strerror(rc > 0 ? rc : EINVAL)) +
                  "); the clear is kept for this run only");
        return false;
    }
    // After a torn last line the new one starts on a line of its own, so the torn one stays alone.
    std::string data;
    if (currentTorn && !created) data.push_back('\n');
    data += Line(e);
    rc = fs.Write(h, data);
    if (rc == 0) rc = fs.Fsync(h);
    int closed = fs.Close(h);
    if (rc == 0) rc = closed;
    // The folder is synced after every line, so an acknowledged line outlives any crash.
    if (rc == 0) rc = fs.FsyncDir(dir);
    if (rc != 0) {
        Log::Warn("[QZ] play log line not written (" + std::string(std::strerror(rc > 0 ? rc : EINVAL)) +
                  ")");
        // What reached the file is unknown: the next line starts on a line of its own.
        currentTorn = true;
        ++currentLines;
        return false;
    }
    currentTorn = false;
    currentLines += 1; // a leading newline only ended the torn line, counted already
    return true;
}

std::vector<int> PlayLog::ClearedPerDay(CountryType language, CalendarDate today, int days) const {
    std::vector<int> out(days > 0 ? static_cast<size_t>(days) : 0, 0);
    const int64_t last = today.ToDays();
    for (const PlayLogEntry& e : entries) {
        if (e.language != language) continue;
        int64_t back = last - e.date.ToDays();
        if (back >= 0 && back < days) ++out[static_cast<size_t>(days - 1 - back)];
    }
    return out;
}

PlayLog::Totals PlayLog::TotalsOf(CountryType language) const {
    Totals t;
    for (const PlayLogEntry& e : entries) {
        if (e.language != language) continue;
        ++(e.kind == PlayLogEntry::Kind::Daily ? t.dailies : t.levels);
        t.words += e.words;
        t.hints += e.hints;
        t.seconds += e.seconds;
    }
    return t;
}
