#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/render/FontFace.h"

// Finds the file of each font face the game asks for, once, and keeps the answers in a small cache
// file between runs: a fontconfig lookup over the machine's fonts costs a few milliseconds, and
// fontconfig's own start several more. The cache holds for as long as fontconfig's configuration
// files and font folders keep their modification times; anything that does not look right in it
// (unreadable, not JSON, stale, a face's file gone) is looked up with fontconfig again.
class FontResolver {
public:
    // The lookups underneath: the face for a pattern and family, and the files and folders whose
    // changes make the answers stale (both only asked once an answer is not in the cache).
    struct Lookup {
        std::function<FontFace(const std::string& pattern, const std::string& family)> match;
        std::function<std::vector<std::string>()> watched;
    };
    // Fontconfig's lookups: MatchFont and the configuration files, configuration and font folders.
    static Lookup Fontconfig();

    // Keeps its answers in `cacheFile` (in memory only when empty).
    explicit FontResolver(std::string cacheFile = {}, Lookup lookup = Fontconfig());
    // Saves the answers looked up this run.
    ~FontResolver();
    FontResolver(const FontResolver&) = delete;
    FontResolver& operator=(const FontResolver&) = delete;

    // The face fontconfig matches for `pattern` when its family is `family`; an empty file when that
    // family is not installed. Safe to call from any thread.
    FontFace Resolve(const std::string& pattern, const std::string& family);
    // Writes the cache file crash-safely when this run looked something up; false when that failed.
    bool Save();
    // Leaves the cache file as it is at the end of this run, whatever was looked up.
    void KeepFileAsItIs();

    // Largest cache file read; a bigger one is not a cache this program wrote.
    static constexpr size_t kMaxCacheBytes = 256 * 1024;

private:
    void LoadCache();
    std::string Encode();

    const std::string cacheFile_;
    const Lookup lookup_;
    std::mutex mutex_;
    bool loaded_ = false;
    bool learnt_ = false;                   // something was looked up that the file does not hold
    std::map<std::string, FontFace> faces_; // by pattern and family
};

// Looks a pattern ("Noto Sans:style=Light") up with fontconfig; empty file when the family is absent.
FontFace MatchFont(const std::string& pattern, const std::string& requiredFamily);
