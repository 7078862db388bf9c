#pragma once
#include <optional>
#include <string>
#include <vector>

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
class RedisConnection {
public:
    RedisConnection() = default;
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    // Connects (and, for TLS, handshakes and verifies the server); false with `error` on failure.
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
    bool connected() const { return fd_ >= 0; }

    // True for 127.0.0.0/8, ::1 and "localhost".
    static bool IsLoopback(const std::string& host);

private:
    std::optional<RedisReply> Parsed(std::string& error);

    RedisEndpoint endpoint_;
    int fd_ = -1;
    void* ctx_ = nullptr;    // SSL_CTX
    void* ssl_ = nullptr;    // SSL
    void* reader_ = nullptr; // redisReader
};
