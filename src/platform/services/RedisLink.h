#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/services/RedisConnection.h"

// One connection as the Redis module makes it: hiredis's command formatter and reply parser over a
// socket, plain or TLS through OpenSSL. One thread at a time.
class RedisLink {
public:
    virtual ~RedisLink() = default;
    // Connects (and, for TLS, handshakes and verifies the server, by IP address when `byAddress`,
    // else by host name); false with `error` on failure.
    virtual bool Connect(const RedisEndpoint& endpoint, bool byAddress, std::string& error) = 0;
    // Sends one command within `timeoutMs`; false with `error` when the connection failed (then it
    // is closed).
    virtual bool Send(const std::vector<std::string>& argv, int timeoutMs, std::string& error) = 0;
    // The next reply, waiting at most `timeoutMs`; nothing on timeout (`timedOut` set) or failure.
    virtual std::optional<RedisReply> Read(int timeoutMs, std::string& error, bool& timedOut) = 0;
    // Closes the connection.
    virtual void Close() = 0;
    // Takes over `fd`, a plain socket already connected to a server.
    virtual void Adopt(int fd) = 0;
    virtual bool connected() const = 0;
};

// The Redis module's one entry point (extern "C", so it is found by name): a new, closed link.
extern "C" RedisLink* BvMakeRedisLink();
using MakeRedisLinkFn = RedisLink* (*)();
