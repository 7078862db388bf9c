/*
 * Makes a uniquely named folder under the system temp directory, lets a test fill it with files,
 * and deletes the whole tree when the object goes out of scope.
 */
#pragma once
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// A throw-away content folder for one test.
class TempContent {
public:
    TempContent() {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("bv-puzzle-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a killed run may have left a folder of this name.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempContent() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // Writes a file below the root, creating its folders.
    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // The root folder.
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};
