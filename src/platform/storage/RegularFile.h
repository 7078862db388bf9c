#pragma once
#include <cstddef>
#include <string>

// Reading a file that came from outside the program: regular files only (a FIFO or a device never
// hangs or floods the game) and never more than a cap fit for the kind of file.
namespace RegularFile {

// Not a regular file (a folder, a FIFO, a device): the result of Read for such a path.
constexpr int kNotRegular = -1;

// Reads all of `path` into `out`: 0, or ENOENT when nothing is there, EFBIG past `maxBytes`, kNotRegular,
// or another errno value.
int Read(const std::string& path, std::string& out, size_t maxBytes);
// A player-readable reason for a result of Read: "no such file", "larger than 65536 bytes", "not a
// regular file", or the system's text for the error.
std::string Why(int rc, size_t maxBytes);

} // namespace RegularFile
