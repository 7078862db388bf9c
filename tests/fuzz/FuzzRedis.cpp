// libFuzzer target: what a Redis server (or anyone on the path to it) may send back. The bytes reach
// hiredis' reply parser through the connection's own read loop, over a socket pair; every reply it
// hands on must be one the cloud store can walk.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/services/RedisConnection.h"
#include "platform/services/RedisLink.h"

namespace {
// The walk the cloud store does: array elements, their strings.
void Walk(const RedisReply& r, int depth) {
    if (depth > 16) __builtin_trap(); // hiredis itself stops nested replies far earlier
    if (r.type != RedisReply::Type::Array && !r.elements.empty()) __builtin_trap();
    for (const RedisReply& e : r.elements)
        Walk(e, depth + 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return 0;
    // The server writes everything and hangs up; a reply the bytes leave unfinished waits for that.
    const int big = 1 << 20;
    setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
    setsockopt(fds[0], SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = write(fds[1], data + sent, size - sent);
        if (n <= 0) break;
        sent += size_t(n);
    }
    close(fds[1]);
    RedisConnection c{BvMakeRedisLink}; // the link compiled in here, with coverage
    c.Adopt(fds[0]);
    std::string error;
    bool timedOut = false;
    // At most one reply per byte: a reply takes at least one.
    for (size_t i = 0; i <= sent && c.connected(); ++i) {
        auto r = c.Read(1000, error, timedOut);
        if (!r) break;
        Walk(*r, 0);
    }
    return 0;
}
