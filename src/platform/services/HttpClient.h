#pragma once
#include <cstddef>
#include <string>

#include "platform/core/Async.h"

class Component;

// Limits of one request; a request past any of them fails.
struct HttpLimits {
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;
    size_t maxBytes = 8u << 20; // enforced while receiving
    int maxRedirects = 3;
    // A transfer slower than this many bytes a second for `lowSpeedSeconds` is given up.
    long lowSpeedBytesPerSecond = 512;
    long lowSpeedSeconds = 10;
};

// What a finished request brought: its status (always 200 for a finished result) and its body.
struct HttpResponse {
    int status = 0;
    std::string body;
};

// Web requests for downloaded content, made off the main thread.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Fetches `url` for `owner`. The result finishes with the body on status 200 and fails on
    // anything else: an address that is not https, a transport error, a limit passed, another
    // status. It is cancelled when the owner goes.
    virtual Async<HttpResponse> Get(Component* owner, const std::string& url,
                                    const HttpLimits& limits = {}) = 0;
};
