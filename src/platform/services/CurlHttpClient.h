#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/services/HttpClient.h"
#include "platform/services/PluginModule.h"

class BackgroundWork;

// Web requests on libcurl, each made on a worker of the run's background work: https only (also
// for redirects), certificate and host name checked, status 200 required, every limit enforced
// while the bytes arrive. Results land on the main thread in the frame's drain. libcurl is in the web
// module, which the first request loads.
class CurlHttpClient : public HttpClient {
public:
    static constexpr const char* kModuleFile = "libbrimvale-http.so";
    // Where the trust store's name comes from, asked on the main thread at each request: a host makes
    // the client before the settings that name it are read.
    using CaFileSource = std::function<std::string()>;
    // `caFile`: the trust store to check certificates against; empty for the system's. `module`: the
    // web module (the one PluginModule finds by default).
    explicit CurlHttpClient(BackgroundWork& work, std::string caFile = {},
                            std::shared_ptr<PluginModule> module = nullptr);
    // A client checking against the trust store `caFile` names at each request (empty: the system's).
    static std::unique_ptr<CurlHttpClient> Trusting(BackgroundWork& work, CaFileSource caFile,
                                                    std::shared_ptr<PluginModule> module = nullptr);
    // Fails at once, without a byte sent, when the trust store named cannot be read: a request never
    // goes out checked against less than what was asked for. That is told in the log once a file.
    Async<HttpResponse> Get(Component* owner, const std::string& url, const HttpLimits& limits = {}) override;

    // The blocking transfer behind Get, on the calling thread; throws std::runtime_error with the
    // reason on any failure (the module missing included) and stops early once `cancelled` turns true.
    HttpResponse Fetch(const std::string& url, const HttpLimits& limits,
                       const std::function<bool()>& cancelled) const;

    // Why the trust store at `path` cannot be used ("No such file or directory"), empty when it can
    // be read as a file.
    static std::string UnreadableReason(const std::string& path);

private:
    CurlHttpClient(BackgroundWork& work, std::shared_ptr<PluginModule> module, CaFileSource caFile);
    static HttpResponse Fetch(PluginModule& module, const std::string& url, const HttpLimits& limits,
                              const std::string& caFile, const std::function<bool()>& cancelled);
    BackgroundWork& work_;
    CaFileSource caFile_;
    std::shared_ptr<PluginModule> module_; // shared with the transfers under way
    std::set<std::string> toldUnreadable_; // trust stores already told as unreadable
};
