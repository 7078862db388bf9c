#pragma once
#include <functional>
#include <string>

#include "platform/services/HttpClient.h"

class BackgroundWork;

// Web requests on libcurl, each made on a worker of the run's background work: https only (also
// for redirects), certificate and host name checked, status 200 required, every limit enforced
// while the bytes arrive. Results land on the main thread in the frame's drain.
class CurlHttpClient : public HttpClient {
public:
    // `caFile`: the trust store to check certificates against; empty for the system's.
    explicit CurlHttpClient(BackgroundWork& work, std::string caFile = {});
    Async<HttpResponse> Get(Component* owner, const std::string& url, const HttpLimits& limits = {}) override;

    // The blocking transfer behind Get, on the calling thread; throws std::runtime_error with the
    // reason on any failure and stops early once `cancelled` turns true.
    static HttpResponse Fetch(const std::string& url, const HttpLimits& limits, const std::string& caFile,
                              const std::function<bool()>& cancelled);

private:
    BackgroundWork& work_;
    std::string caFile_;
};
