/*
 * Gives a test HTTPS endpoints that live as long as a C++ object: one forked nginx process and two
 * in-process servers with a thread each. Every port number comes from Listen; nginx gets its
 * numbers through FreePort because it must bind for itself. Constructors fill in the ports before
 * they return, and destructors end the process or thread before its resources go. The certificate
 * files an Nginx object leaves in its folder can also be handed to ScriptedTls.
 */
#pragma once
// Real HTTPS servers on loopback for the download tests: Debian's nginx with a certificate
// authority made at start with openssl, serving a tree the test writes, plus two small servers
// written here for what nginx will not do on purpose (stall, cut a body short, send no length).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace loopback {

// The command goes through the shell unquoted, so paths in it must hold no spaces or shell
// characters. Its output is dropped, which leaves the exception text as the trace of a failure.
inline void Run(const std::string& cmd) {
    if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + cmd);
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before openssl or nginx opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A listening loopback socket on a port the kernel picks.
inline int Listen(int& port) {
    // Close-on-exec keeps the listener out of nginx and the openssl shells; an inherited copy
    // would hold the port open after this process closed it.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The port stays zero here, which asks the kernel to choose; getsockname below reads back the
    // choice.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0)
        throw std::runtime_error("cannot listen on loopback");
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// Closes the listener again so that nginx can bind the number itself; nothing reserves it in
// between.
inline int FreePort() {
    int port = 0;
    close(Listen(port));
    return port;
}

// A bare TCP connect without a TLS handshake: true means something listens, not that its
// certificate works.
inline bool Accepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

// nginx on two loopback ports: `port` with a certificate for "localhost" from the test's own
// authority (`caFile`), `badPort` with a self-signed one nobody trusts. `root` is served as is;
// /slow/ drips at 64 bytes a second; /to-http, /loop-a and /rN takes N redirects to /ok.txt.
class Nginx {
public:
    std::string dir, root, caFile;
    int port = 0, badPort = 0;

    // The folder should be an absolute path, since nginx resolves relative paths in its
    // configuration against its own prefix. Certificates and ports come before Config, which
    // writes them into the text.
    explicit Nginx(const std::string& folder) : dir(folder), root(folder + "/www") {
        std::filesystem::create_directories(root);
        std::filesystem::create_directories(dir + "/logs");
        MakeCertificates();
        port = FreePort();
        badPort = FreePort();
        WriteFile(dir + "/nginx.conf", Config());
        pid_ = fork();
        if (pid_ == 0) {
            // The setting survives execl. Linux ties it to the thread that forked, so that thread
            // must last as long as the server is needed.
            prctl(PR_SET_PDEATHSIG, SIGTERM); // never outlives a crashed test
            int null = open("/dev/null", O_RDWR);
            dup2(null, 1);
            dup2(null, 2);
            execl("/usr/sbin/nginx", "nginx", "-p", dir.c_str(), "-c", (dir + "/nginx.conf").c_str(),
                  nullptr);
            // Reached only when execl fails; _exit skips the exit handlers and stdio buffers
            // copied from the test process.
            _exit(127);
        }
        // Readiness, not timing: poll until both ports accept, or give up after a long while.
        for (int i = 0; i < 1000 && !(Accepts(port) && Accepts(badPort)); ++i)
            usleep(10 * 1000);
        // The poll sleeps at most 1000 times 10 ms, about ten seconds, before this check.
        if (!Accepts(port)) throw std::runtime_error("nginx did not start, see " + dir + "/logs");
    }
    ~Nginx() {
        // A failed fork leaves -1, and kill with -1 would signal every process this user may
        // signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Nginx(const Nginx&) = delete;
    Nginx& operator=(const Nginx&) = delete;

    // The path starts with a slash. The host is a name the server certificate carries, so name
    // checks pass.
    std::string Url(const std::string& path) const {
        return "https://localhost:" + std::to_string(port) + path;
    }
    void Put(const std::string& path, const std::string& bytes) const { WriteFile(root + path, bytes); }

private:
    void MakeCertificates() {
        caFile = dir + "/ca.pem";
        std::string d = dir;
        Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=BrimvaleTestCA -keyout " + d +
            "/ca.key -out " + caFile);
        Run("openssl req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout " + d + "/server.key -out " + d +
            "/server.csr");
        // Signing a request does not copy extensions by default, so the names clients match are
        // supplied in this file.
        WriteFile(d + "/ext.cnf", "subjectAltName=DNS:localhost,IP:127.0.0.1\n");
        Run("openssl x509 -req -in " + d + "/server.csr -CA " + caFile + " -CAkey " + d +
            "/ca.key -CAcreateserial -days 2 -extfile " + d + "/ext.cnf -out " + d + "/server.pem");
        // Carries the same host name as the good certificate, so a client's refusal comes from
        // trust and not from a name mismatch.
        Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost -addext "
            "subjectAltName=DNS:localhost -keyout " +
            d + "/stranger.key -out " + d + "/stranger.pem");
    }
    std::string Config() const {
        std::string p = std::to_string(port), b = std::to_string(badPort);
        // Without these paths nginx would use its built-in temp folders, which an ordinary user
        // may be unable to write.
        std::string temps;
        for (const char* t : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
            temps += std::string("  ") + t + "_temp_path " + dir + "/" + t + ";\n";
        // With no daemon and no master process, the forked pid is the server itself, so one signal
        // stops it. The redirects chain downwards: /r3 goes to /r2, /r1, then /ok.txt, which the
        // test must Put.
        return "daemon off;\nmaster_process off;\nerror_log " + dir + "/logs/error.log;\npid " + dir +
               "/nginx.pid;\nevents { worker_connections 64; }\nhttp {\n  access_log off;\n" + temps +
               "  default_type application/octet-stream;\n"
               "  server {\n    listen 127.0.0.1:" +
               p + " ssl;\n    server_name localhost;\n    ssl_certificate " + dir +
               "/server.pem;\n    ssl_certificate_key " + dir + "/server.key;\n    root " + root +
               ";\n"
               "    location /slow/ { limit_rate 64; }\n"
               "    location = /to-http { return 302 http://localhost:" +
               p +
               "/ok.txt; }\n"
               "    location = /loop-a { return 302 /loop-b; }\n"
               "    location = /loop-b { return 302 /loop-a; }\n"
               "    location = /r1 { return 302 /ok.txt; }\n"
               "    location = /r2 { return 302 /r1; }\n"
               "    location = /r3 { return 302 /r2; }\n"
               "    location = /r4 { return 302 /r3; }\n"
               "  }\n"
               "  server {\n    listen 127.0.0.1:" +
               b + " ssl;\n    ssl_certificate " + dir + "/stranger.pem;\n    ssl_certificate_key " + dir +
               "/stranger.key;\n    root " + root + ";\n  }\n}\n";
    }
    pid_t pid_ = -1;
};

// A TLS server that answers every request with one fixed reply and then closes the connection.
class ScriptedTls {
public:
    int port = 0;
    // The reply is sent byte for byte, so it holds the status line and headers too; announcing 100
    // bytes and supplying 40 gives a short body.
    ScriptedTls(const std::string& certFile, const std::string& keyFile, std::string reply)
        : reply_(std::move(reply)) {
        ctx_ = SSL_CTX_new(TLS_server_method());
        if (SSL_CTX_use_certificate_chain_file(ctx_, certFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(ctx_, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("bad test certificate");
        fd_ = Listen(port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~ScriptedTls() {
        stop_ = true;
        // Wakes the blocked accept4. The join must precede the close and the free, because the
        // thread uses both; it also waits for a connection in progress, so clients should be
        // finished by then.
        shutdown(fd_, SHUT_RDWR);
        thread_.join();
        close(fd_);
        SSL_CTX_free(ctx_);
    }
    ScriptedTls(const ScriptedTls&) = delete;
    ScriptedTls& operator=(const ScriptedTls&) = delete;

private:
    void Serve() {
        while (!stop_) {
            int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) return;
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, c);
            // A client that rejects the certificate fails here, and the loop goes on to the next
            // one.
            if (SSL_accept(ssl) == 1) {
                std::string got;
                char buf[2048];
                // Headers may arrive in several reads, so this gathers them until the blank line;
                // a request body is not awaited.
                while (got.find("\r\n\r\n") == std::string::npos) {
                    int n = SSL_read(ssl, buf, sizeof buf);
                    if (n <= 0) break;
                    got.append(buf, static_cast<size_t>(n));
                }
                SSL_write(ssl, reply_.data(), static_cast<int>(reply_.size()));
                // Sends the TLS close notice, so the client sees an orderly end even when the body
                // is short.
                SSL_shutdown(ssl);
            }
            SSL_free(ssl);
            close(c);
        }
    }
    std::string reply_;
    SSL_CTX* ctx_ = nullptr;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A server that takes connections and never says a word.
class Stall {
public:
    int port = 0;
    Stall() {
        fd_ = Listen(port);
        thread_ = std::thread([this] {
            for (;;) {
                int c = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (c < 0) return;
                // Kept open on purpose: closing it would give the client an end of stream instead
                // of silence.
                held_.push_back(c);
            }
        });
    }
    ~Stall() {
        shutdown(fd_, SHUT_RDWR);
        // After the join no other thread touches held_, so it needs no lock.
        thread_.join();
        for (int c : held_)
            close(c);
        close(fd_);
    }
    Stall(const Stall&) = delete;
    Stall& operator=(const Stall&) = delete;

private:
    int fd_ = -1;
    std::vector<int> held_;
    std::thread thread_;
};

} // namespace loopback
