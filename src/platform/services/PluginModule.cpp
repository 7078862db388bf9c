#include "platform/services/PluginModule.h"

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/storage/InstallLayout.h"

#ifndef BV_MODULE_DIR
#define BV_MODULE_DIR ""
#endif

PluginModule::PluginModule(std::string fileName, std::vector<std::string> folders)
    : fileName_(std::move(fileName)), folders_(std::move(folders)) {}

std::vector<std::string> PluginModule::DefaultFolders() {
    return InstallLayout::Running().ModuleFolders(BV_MODULE_DIR);
}

// Loads the libraries listed in `path`.deps (its build's list, in the loader's order) one at a time,
// the deepest first. While the loader loads and relocates it holds a lock that keeps every thread
// of the process from starting a thread; one library at a time, it holds it briefly.
static void LoadLibrariesOf(const std::string& path) {
    std::ifstream list(path + ".deps");
    std::vector<std::string> names;
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) names.push_back(line);
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        if (!dlopen(it->c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
            dlerror(); // the module's own dlopen below says what is missing
}

void* PluginModule::Entry(const char* name) {
    std::lock_guard lock(mutex_);
    if (!handle_) {
        std::string why = "not found in";
        for (const std::string& folder : folders_) {
            const std::string path = folder + "/" + fileName_;
            if (!std::filesystem::exists(path)) {
                why += " " + folder;
                continue;
            }
            LoadLibrariesOf(path);
            // Never unloaded: libraries like ffmpeg's are not made to leave a running process.
            handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
            if (!handle_) {
                const char* error = dlerror();
                throw std::runtime_error("module " + path + " unusable: " + (error ? error : "?"));
            }
            break;
        }
        if (!handle_) throw std::runtime_error("module " + fileName_ + " " + why);
    }
    void* entry = dlsym(handle_, name);
    if (!entry) throw std::runtime_error("module " + fileName_ + " has no " + name);
    return entry;
}
