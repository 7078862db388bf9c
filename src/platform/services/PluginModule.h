#pragma once
#include <mutex>
#include <string>
#include <vector>

// A shared object of the game's own (the video decoders, the web transfers), loaded the first time
// one of its entry points is asked for: each brings libraries that most starts never use, and
// loading libraries is the largest part of a start.
class PluginModule {
public:
    // The module `fileName`, looked for in `folders`, first found first.
    explicit PluginModule(std::string fileName, std::vector<std::string> folders = DefaultFolders());
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    // The address of the entry point `name` (an extern "C" function), loading the module first if
    // need be (and before it, one at a time, the libraries its FILE.deps lists); throws
    // std::runtime_error when it cannot. Safe on any thread.
    void* Entry(const char* name);

    // Where modules are looked for: the install's lib folder relative to the executable, beside the
    // executable (the build tree), then, for a program inside the build folder, that folder
    // (InstallLayout::ModuleFolders).
    static std::vector<std::string> DefaultFolders();

private:
    const std::string fileName_;
    const std::vector<std::string> folders_;
    std::mutex mutex_;
    void* handle_ = nullptr;
};
