#pragma once
// What the fuzz targets share: one input cut into the files of a folder, a scratch folder on the real
// disk for the readers that open their own files, and sealing a body the way the game's writer does.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"
#include "platform/storage/JsonFileStore.h"
#include "platform/storage/JsonText.h"

namespace fuzz {

// Between two files of one input: never inside a JSON text, easy for a mutation to make or break.
constexpr std::string_view kSeparator = "\n===\n";

// The first `count` files of `input`, cut at each separator; the files past the last separator are absent.
inline std::vector<std::optional<std::string_view>> Files(std::string_view input, size_t count) {
    std::vector<std::optional<std::string_view>> out(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = input.find(kSeparator);
        out[i] = input.substr(0, at);
        if (at == std::string_view::npos) break;
        input.remove_prefix(at + kSeparator.size());
    }
    return out;
}

// A file's bytes as the game would find them after its own writer: a JSON object within the store's
// limits is sealed with its correct check value (a mutated file almost never verifies, and the readers
// behind the check would only see the seeds); anything else stays as it is, for the verifier to refuse.
inline std::string Sealed(std::string_view text) {
    auto body =
        JsonText::ParseOrdered(text, nullptr, {JsonFileStore::kMaxFileBytes, JsonFileStore::kMaxDepth});
    if (!body || !body->is_object()) return std::string(text);
    return JsonFileStore::Encode(*body);
}

// A folder of this process in memory (/dev/shm, else the temp folder), for the readers that open files
// by path: a real disk would make every fsync of their writes cost milliseconds. Emptied by Clear so
// nothing one input leaves (a file moved aside, a backup) reaches the next.
class Scratch {
public:
    explicit Scratch(const std::string& name) {
        const char* tmp = std::getenv("TMPDIR");
        const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                 : tmp && *tmp                             ? tmp
                                                                           : "/tmp";
        dir_ = base + "/brimvale-" + name + "-" + std::to_string(getpid());
        std::filesystem::create_directories(dir_);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& dir() const { return dir_; }
    std::string Path(const std::string& file) const { return dir_ + "/" + file; }
    // Removes everything in the folder, keeping the folder.
    void Clear() const {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir_, ec))
            std::filesystem::remove_all(e.path(), ec);
    }
    // Writes `bytes` as `file`, or removes it when absent.
    void Put(const std::string& file, std::optional<std::string_view> bytes) const {
        if (!bytes) {
            std::error_code ec;
            std::filesystem::remove(Path(file), ec);
            return;
        }
        std::ofstream out(Path(file), std::ios::binary | std::ios::trunc);
        out.write(bytes->data(), std::streamsize(bytes->size()));
    }

private:
    std::string dir_;
};

// The log of a fuzz run is libFuzzer's own: the game's lines would only slow it down.
inline void Quiet() { Log::SetEnabled(false); }

} // namespace fuzz
