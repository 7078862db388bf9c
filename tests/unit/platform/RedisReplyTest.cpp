// Replies of a Redis server through the connection's reader: what the cloud store gets, and a reply
// announcing more elements than any the game asks for, refused before room is made for them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "LoadedLibrary.h"
#include "platform/services/RedisConnection.h"

namespace {
// The replies the bytes give, as a server that sends them and hangs up; `error` says how the read ended.
std::vector<RedisReply> Replies(const std::string& bytes, std::string& error) {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    EXPECT_EQ(write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(fds[1]);
    RedisConnection c;
    c.Adopt(fds[0]);
    std::vector<RedisReply> out;
    bool timedOut = false;
    while (auto r = c.Read(1000, error, timedOut))
        out.push_back(*r);
    EXPECT_FALSE(timedOut);
    return out;
}

std::string Many(int n) {
    std::string s = "*";
    s.append(std::to_string(n)).append("\r\n");
    for (int i = 0; i < n; ++i)
        s.append(":1\r\n");
    return s;
}
} // namespace

TEST(RedisReply, RepliesAndTheElementCap) {
    struct Case {
        const char* name;
        std::string bytes;
        size_t replies;  // whole replies read
        size_t elements; // elements of the last one
        bool refused;    // the read ends on a protocol error, not on the hang-up
    };
    const Case cases[] = {
        {"status", "+OK\r\n", 1, 0, false},
        {"array", "*2\r\n$3\r\nabc\r\n:5\r\n", 1, 2, false},
        {"the cap", Many(1024), 1, 1024, false},
        {"one past the cap", Many(1025), 0, 0, true},
        // Found by fuzz_redis: 16 GB asked for before the first element came.
        {"fuzz_redis size bomb", "*2147483647\r\n:1\r\n", 0, 0, true},
        {"nested past the cap", "*1\r\n*100000\r\n:1\r\n", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto got = Replies(c.bytes, error);
        ASSERT_EQ(got.size(), c.replies);
        if (!got.empty()) {
            EXPECT_EQ(got.back().elements.size(), c.elements);
        }
        EXPECT_EQ(error.rfind("protocol error", 0) == 0, c.refused) << error;
    }
}

// In a process of its own (a death test runs the binary anew): hiredis and libssl come with the
// first connection, not with the game.
TEST(RedisConnection, HiredisAndTlsComeOnlyWithTheModule) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool before = LoadedLibrary("libhiredis") || LoadedLibrary("libssl.") ||
                                LoadedLibrary(RedisConnection::kModuleFile);
            std::string error;
            const auto replies = Replies("+OK\r\n", error);
            std::exit(!before && LoadedLibrary("libhiredis") && LoadedLibrary("libssl.") &&
                              replies.size() == 1
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(RedisConnection, WithoutTheModuleConnectingFailsAndSaysWhy) {
    std::string nowhere = (std::filesystem::temp_directory_path() / "bv-redis-XXXXXX").string();
    ASSERT_NE(mkdtemp(nowhere.data()), nullptr);
    RedisConnection c{std::vector<std::string>{nowhere}};
    std::string error;
    RedisEndpoint local;
    local.port = 1; // nothing is ever reached: the module is missing first
    EXPECT_FALSE(c.Connect(local, error));
    EXPECT_NE(error.find(std::string(RedisConnection::kModuleFile) + " not found in " + nowhere),
              std::string::npos)
        << error;
    EXPECT_FALSE(c.connected());
    error.clear();
    EXPECT_FALSE(c.Command({"PING"}, error));
    EXPECT_EQ(error, "not connected");
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    c.Adopt(fds[0]);
    EXPECT_FALSE(c.connected());
    EXPECT_EQ(send(fds[1], "x", 1, MSG_NOSIGNAL), -1) << "the adopted socket was closed all the same";
    close(fds[1]);
    std::filesystem::remove_all(nowhere);
}
