#pragma once
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

// Reads a file under tests/fixtures/ byte for byte. A missing or unreadable fixture throws, which
// fails the calling test with the file's name instead of letting it pass on an empty text.
inline std::string ReadFixture(const std::string& relative) {
    const std::string path = std::string(BV_FIXTURES_DIR) + "/" + relative;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture: " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw std::runtime_error("unreadable fixture: " + path);
    return ss.str();
}
