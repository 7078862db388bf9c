/*
 * Builds a temporary content directory that links to the shipped one and rewrites just the English
 * stages named in the map. The constructor does the whole job, root is the path to use, and the
 * destructor removes the tree, so the object must outlive its users.
 */
#pragma once
// A copy of the shipped content (linked, not copied) whose English stages have as many levels as a
// test asks for: the shipped levels of the stage repeated until the count is reached.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct TallStageContent {
    std::filesystem::path root;

    // `levels`: stage index -> level count of that English stage.
    explicit TallStageContent(const std::map<int, int>& levels) {
        namespace fs = std::filesystem;
        // mkdtemp writes the final name over the X's, so it needs a writable buffer.
        std::string t = "/tmp/brimvale-content-XXXXXX";
        root = mkdtemp(t.data());
        const fs::path shipped = BV_SOURCE_DIR "/content";
        for (const auto& e : fs::directory_iterator(shipped))
            if (e.path().filename() != "stages")
                fs::create_directory_symlink(e.path(), root / e.path().filename());
        fs::create_directories(root / "stages" / "English");
        for (const auto& e : fs::directory_iterator(shipped / "stages")) {
            if (e.path().filename() == "English") continue;
            if (e.is_directory())
                fs::create_directory_symlink(e.path(), root / "stages" / e.path().filename());
            else
                fs::create_symlink(e.path(), root / "stages" / e.path().filename());
        }
        for (const auto& e : fs::directory_iterator(shipped / "stages" / "English")) {
            const std::string name = e.path().filename().string(); // stage_NN.txt
            // The digits start at position 6: stage_03.txt gives 3.
            const int idx = std::stoi(name.substr(6, 2));
            const fs::path to = root / "stages" / "English" / name;
            auto it = levels.find(idx);
            if (it == levels.end()) {
                fs::create_symlink(e.path(), to);
                continue;
            }
            std::vector<std::string> lines;
            std::ifstream in(e.path());
            for (std::string line; std::getline(in, line);)
                if (!line.empty()) lines.push_back(line);
            std::ofstream out(to);
            for (int i = 0; i < it->second; ++i) {
                const std::string& l = lines[static_cast<size_t>(i) % lines.size()];
                // The first field is replaced so that repeated levels get distinct numbers: stage
                // index 2, i = 5 gives 3005.
                out << (1000 * (idx + 1) + i) << l.substr(l.find(' ')) << "\n";
            }
        }
    }
    ~TallStageContent() {
        std::error_code ec;
        // Symbolic links are removed without being followed, so the shipped files stay.
        std::filesystem::remove_all(root, ec);
    }
    // A copy would delete the same directory twice.
    TallStageContent(const TallStageContent&) = delete;
    TallStageContent& operator=(const TallStageContent&) = delete;
};
