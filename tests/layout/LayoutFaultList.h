#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LayoutFault.h"

// The faults a layout check is known to find still, one line each in a text file (lines starting
// with "#" are comments): the check fails on a fault not listed and on a listed one that is gone.
// Several runs share the file, each owning the lines its `mine` picks.
class LayoutFaultList {
public:
    explicit LayoutFaultList(std::string path) : path_(std::move(path)) {}
    // The listed keys that `mine` picks (the key's fields: screen, lang, size).
    std::set<std::string> Listed(const std::function<bool(const LayoutFault&)>& mine) const;
    // Replaces the lines `mine` picks with `found`, under a lock so that runs side by side keep each
    // other's lines; false when the file cannot be written.
    bool Rewrite(const std::vector<LayoutFault>& found,
                 const std::function<bool(const LayoutFault&)>& mine) const;
    // The fields of a listed line.
    static LayoutFault Parse(const std::string& line);

private:
    std::string path_;
};
