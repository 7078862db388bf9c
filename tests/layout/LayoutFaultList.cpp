/*
 * Reads and rewrites the text file of known faults, in which a line is a fault's key. Both ways in
 * load the file's lines, parse each and ask the caller's `mine` whether it belongs to this run.
 * Rewriting does so under a lock shared between processes, so that the lines of other runs are
 * carried over.
 */
#include "LayoutFaultList.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
const char* kHeader =
    "# Layout faults the check still finds: screen, language, size, element, kind (tab-separated).\n"
    "# Rewritten by running the layout check with BV_LAYOUT_UPDATE=1.\n";

// A file that is missing or cannot be opened gives no lines, the same as an empty list.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}
} // namespace

// Reads the fields in the order `Key` writes them; fields missing from a short line stay empty,
// and the detail is never set.
LayoutFault LayoutFaultList::Parse(const std::string& line) {
    LayoutFault f;
    std::string* fields[] = {&f.screen, &f.lang, &f.size, &f.element, &f.kind};
    std::istringstream in(line);
    for (std::string* field : fields)
        std::getline(in, *field, '\t');
    return f;
}

std::set<std::string> LayoutFaultList::Listed(const std::function<bool(const LayoutFault&)>& mine) const {
    std::set<std::string> out;
    for (const std::string& line : Lines(path_))
        if (mine(Parse(line))) out.insert(line);
    return out;
}

bool LayoutFaultList::Rewrite(const std::vector<LayoutFault>& found,
                              const std::function<bool(const LayoutFault&)>& mine) const {
    // The lock lives outside the source tree and is never removed, so every run locks the same file.
    const std::string lock =
        (std::filesystem::temp_directory_path() / "brimvale-layout-faults.lock").string();
    const int fd = open(lock.c_str(), O_CREAT | O_RDWR, 0644);
    if (fd < 0) return false;
    flock(fd, LOCK_EX);
    // Read only once the lock is held, or lines another run has just written would be lost. The
    // set also sorts the lines and merges equal keys.
    std::set<std::string> keep;
    for (const std::string& line : Lines(path_))
        if (!mine(Parse(line))) keep.insert(line);
    for (const LayoutFault& f : found)
        keep.insert(f.Key());
    // Written beside the list and renamed over it, so a reader sees the old list or the new one,
    // never half of it.
    const std::string tmp = path_ + ".new";
    bool ok = false;
    {
        std::ofstream out(tmp);
        out << kHeader;
        for (const std::string& line : keep)
            out << line << '\n';
        ok = bool(out.flush());
    }
    ok = ok && std::rename(tmp.c_str(), path_.c_str()) == 0;
    flock(fd, LOCK_UN);
    close(fd);
    return ok;
}
