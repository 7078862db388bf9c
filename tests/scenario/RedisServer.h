/*
 * Writes a redis configuration into a temporary directory, launches redis-server on it as a child
 * process and kills it on destruction. The constructor picks the port, makes the certificate if
 * TLS is wanted, writes the configuration and password files and only then calls Start, which
 * retries SignIn until the administrator's login works. Endpoint and Settings describe the same
 * port, TLS flag and CA file, one for a direct connection and the other as JSON. After Stop, Start
 * brings a server back on the same port and files, but with no data, since persistence is off.
 */
#pragma once
// A real redis-server for one test, on a free loopback port, plain or TLS (with a self-signed
// certificate made here by openssl), with two player accounts and an administrator.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "Scenario.h"
#include "platform/services/RedisConnection.h"

struct RedisServer {
    TempDir dir;
    bool tls = false;
    int port = 0;
    // -1 means no child is running; Stop relies on it.
    pid_t pid = -1;

    explicit RedisServer(bool withTls) : tls(withTls) {
        port = FreePort();
        if (tls) {
            // Clients connect by IP address, so the certificate carries it as a subject
            // alternative name. -nodes leaves the key unencrypted, so the server can load it
            // without a passphrase.
            const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                    "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                                    dir.path + "/key.pem -out " + dir.path + "/cert.pem >/dev/null 2>&1";
            if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "openssl could not make a certificate";
        }
        std::ofstream conf(dir.path + "/redis.conf");
        conf << "bind 127.0.0.1\nsave \"\"\nappendonly no\ndir " << dir.path << "\n"
             << "notify-keyspace-events K$\n"
             << "user default on >admin-secret ~* &* +@all\n";
        // ACL rules apply from left to right, so -@all has to come before the commands that are
        // granted back. alice can set player:alice:x but not player:bob:x, and can subscribe only
        // to keyspace events of her own keys.
        for (const char* p : {"alice", "bob"})
            conf << "user " << p << " on >" << p << "-secret ~player:" << p
                 << ":* &__keyspace@0__:player:" << p
                 << ":* -@all +get +set +psubscribe +punsubscribe +ping\n";
        // Port 0 switches the plain listener off, so a TLS server refuses plain clients. The
        // self-signed certificate serves as its own CA.
        if (tls)
            conf << "port 0\ntls-port " << port << "\ntls-cert-file " << dir.path
                 << "/cert.pem\ntls-key-file " << dir.path << "/key.pem\ntls-ca-cert-file " << dir.path
                 << "/cert.pem\ntls-auth-clients no\n";
        else
            conf << "port " << port << "\n";
        // Flushes the configuration to disk before Start lets the server read it.
        conf.close();
        for (const char* p : {"alice", "bob"})
            std::ofstream(PasswordFile(p)) << p << "-secret\n";
        Start();
    }
    ~RedisServer() { Stop(); }

    std::string PasswordFile(const std::string& player) const {
        return dir.path + "/" + player + ".password";
    }
    std::string CaFile() const { return tls ? dir.path + "/cert.pem" : ""; }
    RedisEndpoint Endpoint() const {
        RedisEndpoint e;
        e.port = port;
        e.tls = tls;
        e.caFile = CaFile();
        e.connectTimeoutMs = e.commandTimeoutMs = 2000;
        return e;
    }
    // The settings text of one player.
    std::string Settings(const std::string& player) const {
        return R"({"cloud":{"redis":{"address":"127.0.0.1:)" + std::to_string(port) + R"(","playerId":")" +
               player + R"(","passwordFile":")" + PasswordFile(player) + R"(","tls":)" +
               (tls ? "true" : "false") + R"(,"caFile":")" + CaFile() + R"("}}})";
    }
    // A connection signed in as `user`.
    bool SignIn(RedisConnection& c, const std::string& user) const {
        std::string error;
        if (!c.Connect(Endpoint(), error)) return false;
        auto r = c.Command({"AUTH", user, user == "default" ? "admin-secret" : user + "-secret"}, error);
        return r && !r->IsError();
    }

    void Start() {
        pid = fork();
        if (pid == 0) {
            const std::string conf = dir.path + "/redis.conf";
            const std::string log = dir.path + "/redis.log";
            execlp("redis-server", "redis-server", conf.c_str(), "--loglevel", "warning", "--logfile",
                   log.c_str(), (char*)nullptr);
            // Reached only when execlp fails, for instance with redis-server not installed. _exit
            // skips the exit handlers and stream buffers the child inherited from the test
            // process.
            _exit(127);
        }
        // A real server takes real time to open its port.
        for (int i = 0; i < 500; ++i) {
            RedisConnection c;
            if (SignIn(c, "default")) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "redis-server did not come up";
    }
    void Stop() {
        // Without this check kill(-1) would signal every process the user is allowed to signal.
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        // Reaps the child, so it is gone before a later Start reuses the port.
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    // The port in the address is left at zero, so the kernel picks a free one and getsockname
    // reads it back. The socket is closed so that redis-server can bind the port.
    static int FreePort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        close(fd);
        return ntohs(a.sin_port);
    }
};
