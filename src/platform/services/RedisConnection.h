#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PluginModule.h"

class RedisLink;

// Where a Redis server is and how to reach it.
struct RedisEndpoint {
    std::string host = "127.0.0.1";
    int port = 6379;
    bool tls = false;   // TLS on the socket (always, off loopback)
    std::string caFile; // the certificate authority to verify the server by ("" = the system's)
    int connectTimeoutMs = 3000;
    int commandTimeoutMs = 3000;
};

// One reply of the server.
struct RedisReply {
    enum class Type { Nil, Status, Error, Integer, String, Array } type = Type::Nil;
    std::string str;
    long long integer = 0;
    std::vector<RedisReply> elements;
    bool IsError() const { return type == Type::Error; }
};

// One blocking connection to a Redis server, plain TCP or TLS through OpenSSL, with hiredis's command
// formatter and reply parser; every wait is bounded by the endpoint's timeouts. One thread at a time.
// hiredis and OpenSSL's TLS are in the Redis module (libbrimvale-redis.so), loaded with the first
// connection: most players have no Redis cloud, and the game need not load them at every start.
class RedisConnection {
public:
    static constexpr const char* kModuleFile = "libbrimvale-redis.so";
    // A connection through the Redis module, looked for in `moduleFolders` with the first connection.
    explicit RedisConnection(std::vector<std::string> moduleFolders = PluginModule::DefaultFolders());
    // A connection made by `make` (a link compiled in, as the fuzzer's).
    explicit RedisConnection(RedisLink* (*make)());
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    // Connects (and, for TLS, handshakes and verifies the server); false with `error` on failure,
    // the Redis module's absence among them.
    bool Connect(const RedisEndpoint& endpoint, std::string& error);
    // Sends one command; false with `error` when the connection failed (then it is closed).
    bool Send(const std::vector<std::string>& argv, std::string& error);
    // The next reply, waiting at most `timeoutMs`; nothing on timeout (`timedOut` set) or failure.
    std::optional<RedisReply> Read(int timeoutMs, std::string& error, bool& timedOut);
    // Send and Read within the command timeout.
    std::optional<RedisReply> Command(const std::vector<std::string>& argv, std::string& error);
    // Closes the connection.
    void Close();
    // Takes over `fd`, a plain socket already connected to a server (the fuzzer's way to hand the reply
    // parser any bytes); the connection owns and closes it.
    void Adopt(int fd);
    bool connected() const;

    // True for 127.0.0.0/8, ::1 and "localhost".
    static bool IsLoopback(const std::string& host);

private:
    // Makes the link once; false with `error` when the module cannot be loaded.
    bool Link(std::string& error);

    RedisEndpoint endpoint_;
    std::vector<std::string> moduleFolders_;
    RedisLink* (*make_)() = nullptr;
    std::unique_ptr<PluginModule> module_; // before the link its code made: it goes last
    std::unique_ptr<RedisLink> link_;
};
