#pragma once
#include <string>

#include "platform/services/HouseAdShows.h"
#include "platform/storage/JsonFileStore.h"

class FileSystem;

// The house videos' shows, kept in a small crash-safe file of the data folder so caps hold across runs.
class HouseAdShowsFile {
public:
    // The file that remembers the day's shows.
    static constexpr const char* kFileName = "house_ads.json";

    // The file in `dataDir`, through `fs`.
    HouseAdShowsFile(FileSystem& fs, std::string dataDir);
    // The shows kept; none when there is no file or it cannot be read. A member of the wrong kind
    // counts as nothing rather than stopping the videos.
    HouseAdShows Read();
    // Keeps `shows`; false, with a log line from the store, when it could not.
    bool Write(const HouseAdShows& shows);
    // Where the file is, for the logs.
    std::string Path() const;

private:
    JsonFileStore store_;
};
