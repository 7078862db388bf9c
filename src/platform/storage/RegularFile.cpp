#include "platform/storage/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

int Read(const std::string& path, std::string& out, size_t maxBytes) {
    // Non-blocking so that opening a FIFO returns at once; it is refused below.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    auto done = [fd](int rc) {
        ::close(fd);
        return rc;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return done(errno);
    if (!S_ISREG(st.st_mode)) return done(kNotRegular);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return done(EFBIG);
    // The size the file has now is read straight into the text, in as few calls as the system allows.
    out.assign(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return done(errno);
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    if (got < static_cast<size_t>(st.st_size)) return done(0);
    // The file may grow while it is read: what it gained comes in pieces, within the cap.
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return done(errno);
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > maxBytes) return done(EFBIG);
        out.append(buf, static_cast<size_t>(n));
    }
    return done(0);
}

std::string Why(int rc, size_t maxBytes) {
    if (rc == ENOENT) return "no such file";
    if (rc == EFBIG) return "larger than " + std::to_string(maxBytes) + " bytes";
    if (rc == kNotRegular) return "not a regular file";
    return std::strerror(rc);
}

} // namespace RegularFile
