#pragma once
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A throw-away content folder for one test.
class TempContent {
public:
    TempContent() {
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("bv-puzzle-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempContent() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // Mirrors a whole content folder: its folders made anew, its files linked, so that a test can replace
    // any file without touching the original.
    void MirrorOf(const std::filesystem::path& source) const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
            const std::filesystem::path to = root_ / std::filesystem::relative(entry.path(), source);
            if (entry.is_directory())
                std::filesystem::create_directories(to);
            else
                std::filesystem::create_symlink(entry.path(), to);
        }
    }

    // Writes a file below the root, creating its folders; a link already there is replaced, not followed.
    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = Fresh(relative);
        std::ofstream(path, std::ios::binary) << text;
    }

    // Puts a symbolic link to target below the root, in place of what was there.
    void Link(const std::string& relative, const std::filesystem::path& target) const {
        std::filesystem::create_symlink(target, Fresh(relative));
    }

    // Puts a FIFO below the root, in place of what was there.
    void Fifo(const std::string& relative) const { ::mkfifo(Fresh(relative).c_str(), 0600); }

    // Takes a file or folder away.
    void Remove(const std::string& relative) const { std::filesystem::remove_all(root_ / relative); }

    // The root folder.
    const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path Fresh(const std::string& relative) const {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::remove(path);
        return path;
    }

    std::filesystem::path root_;
};
