// The Redis module: hiredis and OpenSSL behind RedisLink, built as a shared object of its own so that
// the game loads them (and libssl) only once a Redis cloud is to be reached.
#include "platform/services/RedisLink.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <hiredis/hiredis.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {
using Clock = std::chrono::steady_clock;

// Whole milliseconds until the deadline, cut off at 0 because poll takes a negative timeout as
// "wait forever". 2.7 ms left gives 2; a deadline already passed gives 0.
int MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Takes the oldest entry off this thread's OpenSSL error queue. The queue can be empty, for
// example when the peer just drops the connection, hence the general text.
std::string SslError() {
    unsigned long e = ERR_get_error();
    if (!e) return "TLS failure";
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    return buf;
}

// hiredis makes room for every element a reply announces before any arrives: "*2147483647" from a
// hostile server would have us allocate 16 GB. The cloud's replies hold a handful of elements.
constexpr int kMaxReplyElements = 1024;

// hiredis' own array maker, set in MakeReader before any reader can call CappedArray.
void* (*gCreateArray)(const redisReadTask*, int) = nullptr;

void* CappedArray(const redisReadTask* task, int elements) {
    // Nothing made: hiredis stops the reply with a protocol error ("Out of memory").
    if (elements > kMaxReplyElements) return nullptr;
    // The cap holds for each array by itself: 1024 elements pass, 1025 do not, and a nested array
    // is checked again on its own.
    return gCreateArray(task, elements);
}

// hiredis' own reader and reply objects, with the element cap in front of its array maker.
redisReader* MakeReader() {
    // Built once, from a copy of the functions of a throwaway reader, so everything but the array
    // maker stays hiredis' own and freeReplyObject still fits the replies. It is static because
    // each reader keeps a pointer to it.
    static redisReplyObjectFunctions capped = [] {
        redisReader* model = redisReaderCreate();
        redisReplyObjectFunctions f = *model->fn;
        redisReaderFree(model);
        gCreateArray = f.createArray;
        f.createArray = CappedArray;
        return f;
    }();
    redisReader* r = redisReaderCreate();
    r->fn = &capped;
    return r;
}

// Deep copy, recursive for arrays, so the result outlives the hiredis reply it came from. Strings
// are copied by length and may hold zero bytes.
RedisReply Convert(const redisReply* r) {
    RedisReply out;
    switch (r->type) {
    case REDIS_REPLY_STRING:
        out.type = RedisReply::Type::String;
        out.str.assign(r->str, r->len);
        break;
    case REDIS_REPLY_STATUS:
        out.type = RedisReply::Type::Status;
        out.str.assign(r->str, r->len);
        break;
    case REDIS_REPLY_ERROR:
        out.type = RedisReply::Type::Error;
        out.str.assign(r->str, r->len);
        break;
    case REDIS_REPLY_INTEGER:
        out.type = RedisReply::Type::Integer;
        out.integer = r->integer;
        break;
    case REDIS_REPLY_ARRAY:
        out.type = RedisReply::Type::Array;
        for (size_t i = 0; i < r->elements; ++i)
            out.elements.push_back(Convert(r->element[i]));
        break;
    // Nil and the types not listed keep the type that a fresh RedisReply has.
    default:
        break;
    }
    return out;
}
// One connection at a time, plain or TLS, with a reader that collects bytes until a whole reply is
// there. A failure that leaves the stream unusable closes the link, and the caller must connect
// again; a read that merely times out leaves it open.
class HiredisLink final : public RedisLink {
public:
    ~HiredisLink() override { Close(); }
    bool Connect(const RedisEndpoint& endpoint, bool byAddress, std::string& error) override;
    bool Send(const std::vector<std::string>& argv, int timeoutMs, std::string& error) override;
    std::optional<RedisReply> Read(int timeoutMs, std::string& error, bool& timedOut) override;
    void Close() override;
    void Adopt(int fd) override;
    bool connected() const override { return fd_ >= 0; }

private:
    std::optional<RedisReply> Parsed(std::string& error);

    // -1 when not connected; the other three members are released together with it in Close.
    int fd_ = -1;
    SSL_CTX* ctx_ = nullptr;
    // Null on a plain connection; Send and Read choose their calls by it.
    SSL* ssl_ = nullptr;
    // Holds the bytes of replies not yet handed out. Each connection gets a new one, so leftovers
    // of an old stream never mix with the next.
    redisReader* reader_ = nullptr;
};

// Can be called in any state, also halfway through Connect, since each member is checked and
// reset. SSL_free does not close the socket it was given by SSL_set_fd, so the descriptor is
// closed separately.
void HiredisLink::Close() {
    if (ssl_) {
        SSL_free(ssl_);
        ssl_ = nullptr;
    }
    if (ctx_) {
        SSL_CTX_free(ctx_);
        ctx_ = nullptr;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (reader_) {
        redisReaderFree(reader_);
        reader_ = nullptr;
    }
}

// Takes ownership of a connected socket and speaks plain Redis over it. The descriptor should be
// non-blocking: Send and Read try the socket before they poll, so a blocking one would outwait
// their timeouts.
void HiredisLink::Adopt(int fd) {
    Close();
    fd_ = fd;
    reader_ = MakeReader();
}

bool HiredisLink::Connect(const RedisEndpoint& endpoint, bool byAddress, std::string& error) {
    Close();
    // One deadline for all the addresses tried and the TLS handshake together, not one for each.
    const auto deadline = Clock::now() + std::chrono::milliseconds(endpoint.connectTimeoutMs);
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(endpoint.port);
    if (int rc = getaddrinfo(endpoint.host.c_str(), port.c_str(), &hints, &found); rc != 0) {
        error = "cannot resolve " + endpoint.host + ": " + gai_strerror(rc);
        return false;
    }
    error = "no address for " + endpoint.host;
    // Tries the addresses in the resolver's order until one connects. Each failure overwrites the
    // error, so the caller sees that of the last one.
    for (addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) continue;
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        // A non-blocking connect is finished once the socket turns writable, but that also happens
        // on failure, so SO_ERROR has the real outcome. A refused connection gives poll 1 and
        // ECONNREFUSED; no event in time keeps ETIMEDOUT. Either goes into errno for the message
        // below.
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            rc = ::poll(&p, 1, MsLeft(deadline)) == 1 ? 0 : -1;
            int soErr = rc == 0 ? 0 : ETIMEDOUT;
            socklen_t len = sizeof soErr;
            if (rc == 0) getsockopt(fd, SOL_SOCKET, SO_ERROR, &soErr, &len);
            if (soErr) errno = soErr, rc = -1;
        }
        if (rc != 0) {
            error = "cannot connect to " + endpoint.host + ":" + port + ": " + std::strerror(errno);
            ::close(fd);
            continue;
        }
        int one = 1;
        // Sends small commands at once instead of holding them back to be joined with later ones.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        fd_ = fd;
    }
    freeaddrinfo(found);
    if (fd_ < 0) return false;
    reader_ = MakeReader();
    if (!endpoint.tls) return true;

    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    // Stored before anything can fail, so that Close frees it on every error path.
    ctx_ = ctx;
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // Makes the handshake itself fail when the certificate does not lead to a trusted authority.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    if (endpoint.caFile.empty() ? SSL_CTX_set_default_verify_paths(ctx) != 1
                                : SSL_CTX_load_verify_locations(ctx, endpoint.caFile.c_str(), nullptr) != 1) {
        error = "cannot load the certificate authority: " + SslError();
        Close();
        return false;
    }
    SSL* ssl = SSL_new(ctx);
    ssl_ = ssl;
    SSL_set_fd(ssl, fd_);
    SSL_set_tlsext_host_name(ssl, endpoint.host.c_str());
    // The certificate must name the host we asked for.
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    // An address is compared with the certificate's IP entries, a name with its DNS names. With
    // byAddress the host must therefore be a literal IP address.
    if (byAddress)
        X509_VERIFY_PARAM_set1_ip_asc(param, endpoint.host.c_str());
    else
        X509_VERIFY_PARAM_set1_host(param, endpoint.host.c_str(), 0);
    for (;;) {
        // On a non-blocking socket the handshake takes several calls. Each one says whether it
        // waits to read or to write, and poll waits for just that.
        int rc = SSL_connect(ssl);
        if (rc == 1) return true;
        int want = SSL_get_error(ssl, rc);
        if (want != SSL_ERROR_WANT_READ && want != SSL_ERROR_WANT_WRITE) break;
        pollfd p{fd_, short(want == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT), 0};
        if (::poll(&p, 1, MsLeft(deadline)) != 1) {
            error = "TLS handshake timed out";
            Close();
            return false;
        }
    }
    error = "TLS handshake failed: " + SslError();
    Close();
    return false;
}

bool HiredisLink::Send(const std::vector<std::string>& argv, int timeoutMs, std::string& error) {
    if (fd_ < 0) {
        error = "not connected";
        return false;
    }
    // Pointers into argv with separate lengths, so arguments may hold zero bytes. "GET" and "k"
    // become the 20 bytes of a two-element array.
    std::vector<const char*> args;
    std::vector<size_t> lens;
    for (const auto& a : argv)
        args.push_back(a.data()), lens.push_back(a.size());
    char* cmd = nullptr;
    int len = redisFormatCommandArgv(&cmd, int(args.size()), args.data(), lens.data());
    if (len < 0) {
        error = "cannot format the command";
        return false;
    }
    // Copied so that hiredis' buffer can be freed here, before the loop with its early returns.
    const std::string out(cmd, size_t(len));
    redisFreeCommand(cmd);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Once writing has begun, any failure closes the link: the server may have got part of a
    // command, and whatever followed would be read as the rest of it.
    size_t sent = 0;
    while (sent < out.size()) {
        ssize_t n;
        short wait = POLLOUT;
        if (ssl_) {
            n = SSL_write(ssl_, out.data() + sent, int(out.size() - sent));
            if (n <= 0) {
                int e = SSL_get_error(ssl_, int(n));
                if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) {
                    error = "TLS write failed";
                    Close();
                    return false;
                }
                // TLS may have to receive before it can send. The next round repeats SSL_write
                // with the same bytes, as OpenSSL requires; sent has not moved.
                if (e == SSL_ERROR_WANT_READ) wait = POLLIN;
                n = 0;
            }
        } else {
            // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a
            // SIGPIPE that would end the process.
            n = ::send(fd_, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                error = std::string("write failed: ") + std::strerror(errno);
                Close();
                return false;
            }
            if (n < 0) n = 0;
        }
        sent += size_t(n);
        if (sent < out.size()) {
            pollfd p{fd_, wait, 0};
            if (::poll(&p, 1, MsLeft(deadline)) != 1) {
                error = "write timed out";
                Close();
                return false;
            }
        }
    }
    return true;
}

// Takes one whole reply out of the reader. An empty result means either that more bytes are needed
// or that the protocol broke; in the second case the link is closed, which is how Read tells them
// apart.
std::optional<RedisReply> HiredisLink::Parsed(std::string& error) {
    void* reply = nullptr;
    redisReader* reader = reader_;
    if (redisReaderGetReply(reader, &reply) != REDIS_OK) {
        // The text lives in the reader, so it is copied before Close frees it.
        error = std::string("protocol error: ") + reader->errstr;
        Close();
        return std::nullopt;
    }
    if (!reply) return std::nullopt;
    RedisReply out = Convert(static_cast<redisReply*>(reply));
    freeReplyObject(reply);
    return out;
}

std::optional<RedisReply> HiredisLink::Read(int timeoutMs, std::string& error, bool& timedOut) {
    timedOut = false;
    if (fd_ < 0) {
        error = "not connected";
        return std::nullopt;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char buf[16384];
    for (;;) {
        // Asked before the socket: one read can bring several replies, and the later ones wait in
        // the reader for the next calls.
        if (auto r = Parsed(error)) return r;
        if (fd_ < 0) return std::nullopt;
        ssize_t n;
        short wait = POLLIN;
        if (ssl_) {
            n = SSL_read(ssl_, buf, sizeof buf);
            if (n <= 0) {
                int e = SSL_get_error(ssl_, int(n));
                // Anything but a wish to wait ends the link, including the peer's orderly TLS
                // shutdown.
                if (e == SSL_ERROR_ZERO_RETURN || (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE)) {
                    error = "connection closed";
                    Close();
                    return std::nullopt;
                }
                if (e == SSL_ERROR_WANT_WRITE) wait = POLLOUT;
                n = -1;
            }
        } else {
            n = ::recv(fd_, buf, sizeof buf, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                error = n == 0 ? "connection closed" : std::string("read failed: ") + std::strerror(errno);
                Close();
                return std::nullopt;
            }
        }
        // Reads on without polling until the socket or TLS has no more to give. Decrypted bytes
        // can wait inside OpenSSL, where poll on the socket would not see them.
        if (n > 0) {
            redisReaderFeed(reader_, buf, size_t(n));
            continue;
        }
        pollfd p{fd_, wait, 0};
        int left = MsLeft(deadline);
        // The link and the partly received reply are kept, so a later Read can finish it. With a
        // timeout of 0 only what has already arrived is used.
        if (left == 0 || ::poll(&p, 1, left) != 1) {
            timedOut = true;
            return std::nullopt;
        }
    }
}

} // namespace

// Exported under its plain C name so it can be looked up after loading. The caller owns the link,
// which starts unconnected.
extern "C" __attribute__((visibility("default"))) RedisLink* BvMakeRedisLink() { return new HiredisLink(); }
