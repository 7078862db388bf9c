/*
 * Checks the curl-backed client from both of its entrances, against servers started on loopback.
 * Fetch is called directly: it blocks, then returns a response or throws, so a table of addresses
 * can be judged row by row. Get hands the request to the runtime's work and returns an Async,
 * which settles only when WaitIdle is followed by a Frame, in that order. The fixture's tests
 * share one set of servers and one temporary folder, while the module test at the end needs
 * neither.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "LogCapture.h"
#include "LoopbackHttps.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/services/CurlHttpClient.h"

// Every request goes to a real TLS server on loopback. The failure rows check why a request
// failed (curl's own code in the error), so a row cannot pass by failing for another reason.
namespace {

// Member order matters: members are built as declared, so the folder exists before nginx gets it,
// and nginx before the scripted servers take its certificate and key paths.
struct Servers {
    std::string folder = [] {
        // mkdtemp writes the chosen name over the six X's, so it needs this writable string and
        // not a literal.
        std::string t = "/tmp/brimvale-https-XXXXXX";
        return std::string(mkdtemp(t.data()));
    }();
    loopback::Nginx nginx{folder};
    loopback::Stall stall;
    // Promises 1000 bytes and sends 5. The promise itself is within the 1000-byte limit of
    // Tight(), so the row fails for the missing bytes and not for size.
    loopback::ScriptedTls cutShort{
        nginx.dir + "/server.pem", nginx.dir + "/server.key",
        "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nshort"};
    // With no length in the header the body ends when the connection closes, so its 5000 bytes can
    // only be found too many by counting them as they arrive.
    loopback::ScriptedTls noLength{nginx.dir + "/server.pem", nginx.dir + "/server.key",
                                   "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(5000, 'x')};
    Servers() {
        nginx.Put("/ok.txt", "hello");
        nginx.Put("/big.bin", std::string(5000, 'b'));
        // This is over the 1000-byte limit too, but its row expects curl's timeout code, so the
        // time limits have to end the transfer first.
        nginx.Put("/slow/drip.bin", std::string(4000, 'd'));
    }
    ~Servers() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string At(int port, const std::string& path) const {
        return "https://localhost:" + std::to_string(port) + path;
    }
};

class CurlHttp : public ::testing::Test {
protected:
    // Runs once before the fixture's first test, not once per test: what one test writes into the
    // folder is still there for the next.
    static void SetUpTestSuite() { servers_ = new Servers(); }
    static void TearDownTestSuite() {
        delete servers_;
        servers_ = nullptr;
    }
    static Servers* servers_;
};
Servers* CurlHttp::servers_ = nullptr;

// Small enough that the failing rows end within seconds. A transfer under 1000 bytes a second for
// 1 second, or one lasting 2 seconds in all, ends as curl's timeout, code 28.
HttpLimits Tight() {
    HttpLimits l;
    l.connectTimeoutSeconds = 2;
    l.totalTimeoutSeconds = 2;
    l.maxBytes = 1000;
    l.lowSpeedBytesPerSecond = 1000;
    l.lowSpeedSeconds = 1;
    return l;
}

// Only gives Get a component to own the request.
struct Probe : Component {};

} // namespace

TEST_F(CurlHttp, FetchSucceedsOnlyWithEveryCheckPassed) {
    const Servers& s = *servers_;
    struct Case {
        const char* name;
        std::string url;
        std::string expectBody;  // set: the request succeeds with this body
        // An empty expectError is what marks a row as a success; expectBody is not compared
        // otherwise.
        std::string expectError; // set: it fails with a message holding this
    };
    int refusedPort = loopback::FreePort();
    Runtime rt;
    const CurlHttpClient http(rt.work, s.nginx.caFile);
    // The numbers in brackets are curl's: 47 too many redirects, 1 unsupported protocol, 60
    // certificate not verified, 7 could not connect, 28 timed out, 18 partial body.
    const Case cases[] = {
        {"plain fetch", s.nginx.Url("/ok.txt"), "hello", ""},
        {"three redirects are allowed", s.nginx.Url("/r3"), "hello", ""},
        {"a fourth redirect is not", s.nginx.Url("/r4"), "", "(47)"},
        {"redirect loop", s.nginx.Url("/loop-a"), "", "(47)"},
        {"redirect to http", s.nginx.Url("/to-http"), "", "(1)"},
        {"http address", "http://localhost:" + std::to_string(s.nginx.port) + "/ok.txt", "",
         "not an https address"},
        {"404 with a body", s.nginx.Url("/missing.png"), "", "status 404"},
        {"certificate from nobody we trust", s.At(s.nginx.badPort, "/ok.txt"), "", "(60)"},
        {"refused connection", s.At(refusedPort, "/ok.txt"), "", "(7)"},
        {"server accepts and stalls", s.At(s.stall.port, "/ok.txt"), "", "(28)"},
        {"slow drip", s.nginx.Url("/slow/drip.bin"), "", "(28)"},
        {"body cut short", s.At(s.cutShort.port, "/x"), "", "(18)"},
        {"oversized with a length", s.nginx.Url("/big.bin"), "", "more than 1000 bytes"},
        {"oversized without a length", s.At(s.noLength.port, "/x"), "", "more than 1000 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto started = std::chrono::steady_clock::now();
        std::string body, error;
        try {
            body = http.Fetch(c.url, Tight(), [] { return false; }).body;
        } catch (const std::exception& ex) {
            error = ex.what();
        }
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // The time goes into the test report only; no row is judged by it.
        RecordProperty(c.name, std::to_string(took));
        if (c.expectError.empty()) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(body, c.expectBody);
        } else {
            EXPECT_NE(error.find(c.expectError), std::string::npos) << error;
            EXPECT_EQ(body, "");
        }
    }
}

TEST_F(CurlHttp, ResultsLandOnTheMainThreadThroughTheFrame) {
    const Servers& s = *servers_;
    Runtime rt;
    CurlHttpClient http(rt.work, s.nginx.caFile);
    auto* owner = Object::Create("o")->AddComponent<Probe>();
    Async<HttpResponse> ok = http.Get(owner, s.nginx.Url("/ok.txt"), Tight());
    Async<HttpResponse> missing = http.Get(owner, s.nginx.Url("/missing.png"), Tight());
    // Waits for the requests to finish off the main thread; their results then stay queued until
    // Frame hands them over.
    rt.work.WaitIdle();
    EXPECT_TRUE(ok.running()) << "nothing lands outside the frame's drain";
    rt.Frame(1.f / 60.f);
    ASSERT_TRUE(ok.finished()) << ok.error();
    EXPECT_EQ(ok.value().status, 200);
    EXPECT_EQ(ok.value().body, "hello");
    ASSERT_TRUE(missing.failed());
    EXPECT_NE(missing.error().find("status 404"), std::string::npos) << missing.error();
}

// The trust store is asked at each request (the settings come after the client): a file that
// cannot be read fails every request without a byte sent, told once, never falling back to the
// system's certificates; once it is there, requests go through.
TEST_F(CurlHttp, ATrustStoreThatCannotBeReadFailsEveryRequestAndIsToldOnce) {
    const Servers& s = *servers_;
    Runtime rt;
    std::string named = s.folder + "/not-yet.pem";
    // The lambda holds named by reference, so named is declared before the client and outlives it.
    auto http = CurlHttpClient::Trusting(rt.work, [&] { return named; });
    auto* owner = Object::Create("o")->AddComponent<Probe>();
    LogCapture log;
    std::vector<Async<HttpResponse>> tries;
    for (int i = 0; i < 3; ++i)
        tries.push_back(http->Get(owner, s.nginx.Url("/ok.txt"), Tight()));
    rt.work.WaitIdle();
    rt.Frame(1.f / 60.f);
    for (auto& t : tries) {
        ASSERT_TRUE(t.failed());
        EXPECT_NE(t.error().find("not-yet.pem cannot be read (No such file or directory)"), std::string::npos)
            << t.error();
    }
    size_t told = 0;
    // Each line adds 0 or 1, so three failed requests must leave exactly one line naming the file.
    for (const std::string& line : log.lines)
        told += line.find("not-yet.pem") != std::string::npos;
    EXPECT_EQ(told, 1u);

    // The same client is asked again at the same path: the earlier failures must not be
    // remembered.
    std::filesystem::copy_file(s.nginx.caFile, named);
    Async<HttpResponse> ok = http->Get(owner, s.nginx.Url("/ok.txt"), Tight());
    rt.work.WaitIdle();
    rt.Frame(1.f / 60.f);
    ASSERT_TRUE(ok.finished()) << ok.error();
    EXPECT_EQ(ok.value().body, "hello");
}

// libcurl sits in the web module: without it a request fails with the reason, and the game goes on.
TEST(CurlHttpModule, WithoutTheWebModuleARequestFailsAndSaysWhy) {
    Runtime rt;
    const CurlHttpClient http(rt.work, {},
                              std::make_shared<PluginModule>(CurlHttpClient::kModuleFile,
                                                             std::vector<std::string>{"/nonexistent"}));
    try {
        // The search list holds one folder that does not exist, so the error must be about the
        // module and not about connecting to the port.
        http.Fetch("https://localhost:1/x", {}, [] { return false; });
        ADD_FAILURE() << "a request without the module went through";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("libbrimvale-http.so not found in /nonexistent"),
                  std::string::npos)
            << e.what();
    }
}
