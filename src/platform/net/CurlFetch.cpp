// The web module: libcurl's transfers behind BvHttpFetch, built as a shared object of its own so
// that the game loads libcurl (and the 23 libraries it brings) only once a first request is made.
#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <stdexcept>

#include "platform/services/HttpFetch.h"

namespace {

// curl_global_init is not thread-safe; the first client of the process does it once.
void EnsureCurlGlobal() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool overCap = false;
    const std::function<bool()>* cancelled = nullptr;
};

size_t OnBytes(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
        t->overCap = true;
        return 0; // aborts the transfer: nothing past the cap is kept
    }
    t->body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return (*t->cancelled)() ? 1 : 0;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void
BvHttpFetch(const std::string& url, const HttpLimits& limits, const std::string& caFile,
            const std::function<bool()>& cancelled, HttpResponse& out) {
    if (url.rfind("https://", 0) != 0) throw std::runtime_error("refused: not an https address: " + url);
    EnsureCurlGlobal();
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) throw std::runtime_error("could not start a request: " + url);
    Transfer t;
    t.maxBytes = limits.maxBytes;
    t.cancelled = &cancelled;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // worker threads: no SIGALRM for name lookups
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, limits.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutSeconds * 1000));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutSeconds * 1000));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    // An announced length past the cap fails before any byte; an unannounced one is cut in OnBytes.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBytes);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING,
                     ""); // whatever curl can decode; the cap counts decoded bytes

    CURLcode rc = curl_easy_perform(c);
    if (t.overCap || rc == CURLE_FILESIZE_EXCEEDED)
        throw std::runtime_error("more than " + std::to_string(limits.maxBytes) + " bytes: " + url);
    if (rc == CURLE_ABORTED_BY_CALLBACK) throw std::runtime_error("cancelled: " + url);
    if (rc != CURLE_OK) {
        std::string why = errorText[0] ? errorText : curl_easy_strerror(rc);
        throw std::runtime_error(why + " (" + std::to_string(static_cast<int>(rc)) + "): " + url);
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) throw std::runtime_error("status " + std::to_string(status) + ": " + url);
    out = {200, std::move(t.body)};
}
