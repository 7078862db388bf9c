#pragma once
#include <functional>
#include <memory>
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
    // `caFile`: the trust store to check certificates against; empty for the system's. `module`: the
    // web module (the one PluginModule finds by default).
    explicit CurlHttpClient(BackgroundWork& work, std::string caFile = {},
                            std::shared_ptr<PluginModule> module = nullptr);
    Async<HttpResponse> Get(Component* owner, const std::string& url, const HttpLimits& limits = {}) override;

    // The blocking transfer behind Get, on the calling thread; throws std::runtime_error with the
    // reason on any failure (the module missing included) and stops early once `cancelled` turns true.
    HttpResponse Fetch(const std::string& url, const HttpLimits& limits,
                       const std::function<bool()>& cancelled) const;

private:
    static HttpResponse Fetch(PluginModule& module, const std::string& url, const HttpLimits& limits,
                              const std::string& caFile, const std::function<bool()>& cancelled);
    BackgroundWork& work_;
    std::string caFile_;
    std::shared_ptr<PluginModule> module_; // shared with the transfers under way
};
