/*
 * Talks to a Redis server through a link object made by a separately loaded module. Connect
 * obtains the link on first use, and Send, Read and Command then pass through it and fail with
 * "not connected" while it is down. Failures come back as text in `error`.
 */
#include "platform/services/RedisConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/services/RedisLink.h"

RedisConnection::RedisConnection(std::vector<std::string> moduleFolders)
    : moduleFolders_(std::move(moduleFolders)) {}

RedisConnection::RedisConnection(MakeRedisLinkFn make) : make_(make) {}

RedisConnection::~RedisConnection() = default;

bool RedisConnection::IsLoopback(const std::string& host) {
    if (host == "localhost") return true;
    in_addr a4{};
    if (inet_pton(AF_INET, host.c_str(), &a4) == 1) return (ntohl(a4.s_addr) >> 24) == 127;
    in6_addr a6{};
    if (inet_pton(AF_INET6, host.c_str(), &a6) == 1) return IN6_IS_ADDR_LOOPBACK(&a6);
    return false;
}

bool RedisConnection::Link(std::string& error) {
    if (link_) return true;
    try {
        // A factory given to the constructor skips the module altogether.
        if (!make_) {
            module_ = std::make_unique<PluginModule>(kModuleFile, moduleFolders_);
            make_ = reinterpret_cast<MakeRedisLinkFn>(module_->Entry("BvMakeRedisLink"));
        }
        link_.reset(make_());
        return true;
    } catch (const std::runtime_error& e) {
        // Dropped so that the next call looks for the module afresh.
        module_.reset();
        error = e.what();
        return false;
    }
}

bool RedisConnection::Connect(const RedisEndpoint& endpoint, std::string& error) {
    endpoint_ = endpoint;
    if (!Link(error)) return false;
    return link_->Connect(endpoint, IsLoopback(endpoint.host) && endpoint.host != "localhost", error);
}

bool RedisConnection::Send(const std::vector<std::string>& argv, std::string& error) {
    if (!connected()) {
        error = "not connected";
        return false;
    }
    return link_->Send(argv, endpoint_.commandTimeoutMs, error);
}

std::optional<RedisReply> RedisConnection::Read(int timeoutMs, std::string& error, bool& timedOut) {
    timedOut = false;
    if (!connected()) {
        error = "not connected";
        return std::nullopt;
    }
    return link_->Read(timeoutMs, error, timedOut);
}

std::optional<RedisReply> RedisConnection::Command(const std::vector<std::string>& argv, std::string& error) {
    if (!Send(argv, error)) return std::nullopt;
    bool timedOut = false;
    auto r = Read(endpoint_.commandTimeoutMs, error, timedOut);
    // `timedOut` separates a silent server from a broken link, whose own error text is kept.
    if (!r && timedOut) {
        // A late reply would answer the wrong command: start over.
        error = "command timed out";
        Close();
    }
    return r;
}

void RedisConnection::Close() {
    // The link object itself is kept, so a later Connect reuses it.
    if (link_) link_->Close();
}

void RedisConnection::Adopt(int fd) {
    std::string error;
    if (Link(error))
        link_->Adopt(fd);
    else
        ::close(fd); // owned all the same
}

bool RedisConnection::connected() const { return link_ && link_->connected(); }
