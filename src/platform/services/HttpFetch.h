#pragma once
#include <functional>
#include <string>

#include "platform/services/HttpClient.h"

// The web module's one entry point (extern "C", so it is found by name), libcurl's blocking transfer
// behind CurlHttpClient: fills `out`, or throws std::runtime_error with the reason on any failure,
// stopping early once `cancelled` turns true.
extern "C" void BvHttpFetch(const std::string& url, const HttpLimits& limits, const std::string& caFile,
                            const std::function<bool()>& cancelled, HttpResponse& out);
using HttpFetchFn = void (*)(const std::string&, const HttpLimits&, const std::string&,
                             const std::function<bool()>&, HttpResponse&);
