#pragma once
#include <stdexcept>
#include <string>

#include "platform/storage/FileSystem.h"

// A data folder the game cannot use (a file in its place, a folder that cannot be made or written, or
// one another process holds); the message names the folder and the reason.
class DataFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The data folder held by one process for as long as this object lives: an exclusive lock on
// "<folder>/brimvale.lock", so two games (or the game and the save tool) never write over each other.
class DataFolderLock {
public:
    // Makes the folder when it is missing, checks that it takes a file (through `fs`) and takes the
    // lock; throws DataFolderError when any of these fails. Writes nothing else into the folder.
    DataFolderLock(FileSystem& fs, const std::string& folder);
    // Gives the lock up.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // The name of the lock file in the folder.
    static constexpr const char* kFileName = "brimvale.lock";

private:
    int fd_ = -1;
};
