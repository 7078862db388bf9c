#include "platform/services/VideoDecoderLibrary.h"

#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#ifndef BV_VIDEO_MODULE_DIR
#define BV_VIDEO_MODULE_DIR ""
#endif

VideoDecoderLibrary::VideoDecoderLibrary(std::vector<std::string> folders) : folders_(std::move(folders)) {}

std::vector<std::string> VideoDecoderLibrary::DefaultFolders() {
    std::vector<std::string> out;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        out.push_back(exe.parent_path().string());
        out.push_back((exe.parent_path().parent_path() / "lib" / "brimvale").string());
    }
    if (*BV_VIDEO_MODULE_DIR) out.emplace_back(BV_VIDEO_MODULE_DIR);
    return out;
}

std::unique_ptr<VideoDecoder> VideoDecoderLibrary::Make() {
    std::lock_guard lock(mutex_);
    if (!make_) {
        std::string why = "not found in";
        for (const std::string& folder : folders_) {
            const std::string path = folder + "/" + kFileName;
            if (!std::filesystem::exists(path)) {
                why += " " + folder;
                continue;
            }
            // Never unloaded: ffmpeg's libraries are not made to leave a running process.
            void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
            void* entry = handle ? dlsym(handle, "BvMakeVideoDecoder") : nullptr;
            if (!entry) {
                const char* error = dlerror();
                throw std::runtime_error("video module " + path + " unusable: " + (error ? error : "?"));
            }
            make_ = reinterpret_cast<MakeVideoDecoderFn>(entry);
            break;
        }
        if (!make_) throw std::runtime_error(std::string("video module ") + kFileName + " " + why);
    }
    return std::unique_ptr<VideoDecoder>(make_());
}
