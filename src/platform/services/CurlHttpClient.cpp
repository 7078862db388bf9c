/*
 * Makes https requests through a function looked up in a separately loaded web module. Get settles
 * the certificate file on the calling thread, then hands a background job its own copies of all it
 * needs; the job runs the same static Fetch as the blocking public one. A certificate file that
 * cannot be read fails the request inside the job, so the caller sees it like any other failed
 * result.
 */
#include "platform/services/CurlHttpClient.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/core/BackgroundWork.h"
#include "platform/log/Log.h"
#include "platform/services/HttpFetch.h"

// A fixed file name is wrapped as a source that returns the same name each time, so requests have
// one way to ask for it.
CurlHttpClient::CurlHttpClient(BackgroundWork& work, std::string caFile, std::shared_ptr<PluginModule> module)
    : CurlHttpClient(work, std::move(module), CaFileSource([caFile = std::move(caFile)] { return caFile; })) {
}

CurlHttpClient::CurlHttpClient(BackgroundWork& work, std::shared_ptr<PluginModule> module,
                               CaFileSource caFile)
    : work_(work), caFile_(std::move(caFile)),
      module_(module ? std::move(module) : std::make_shared<PluginModule>(kModuleFile)) {}

std::unique_ptr<CurlHttpClient> CurlHttpClient::Trusting(BackgroundWork& work, CaFileSource caFile,
                                                         std::shared_ptr<PluginModule> module) {
    // The constructor used here is private, so std::make_unique could not call it.
    return std::unique_ptr<CurlHttpClient>(new CurlHttpClient(work, std::move(module), std::move(caFile)));
}

std::string CurlHttpClient::UnreadableReason(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang the calling thread; the
    // fstat below then turns it down, as it does a directory.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    const bool file = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return file ? std::string() : "not a regular file";
}

Async<HttpResponse> CurlHttpClient::Get(Component* owner, const std::string& url, const HttpLimits& limits) {
    std::string ca = caFile_ ? caFile_() : std::string();
    std::string unusable;
    if (!ca.empty()) {
        if (std::string why = UnreadableReason(ca); !why.empty()) {
            unusable = "the certificate authority file " + ca + " cannot be read (" + why + ")";
            if (toldUnreadable_.insert(ca).second)
                Log::Error(unusable + ": web requests fail until it can; the system's certificates are not "
                                      "used in its place");
        }
    }
    // The job holds the module by shared pointer and does not capture this, so a transfer under
    // way does not depend on the client still existing.
    return work_.Run(owner, [url, limits, ca, unusable, module = module_](const CancelToken& token) {
        if (!unusable.empty()) throw std::runtime_error(unusable + ": " + url);
        // Holding the token by reference is enough, as Fetch blocks until the transfer is over.
        std::function<bool()> cancelled = [&token] { return token.cancelled(); };
        return Fetch(*module, url, limits, ca, cancelled);
    });
}

HttpResponse CurlHttpClient::Fetch(const std::string& url, const HttpLimits& limits,
                                   const std::function<bool()>& cancelled) const {
    return Fetch(*module_, url, limits, caFile_ ? caFile_() : std::string(), cancelled);
}

HttpResponse CurlHttpClient::Fetch(PluginModule& module, const std::string& url, const HttpLimits& limits,
                                   const std::string& caFile, const std::function<bool()>& cancelled) {
    // Refused before anything is loaded: the module is for the requests that may go out.
    if (url.rfind("https://", 0) != 0) throw std::runtime_error("refused: not an https address: " + url);
    HttpResponse out;
    // The cast is unchecked: HttpFetchFn must match the signature the module was built with.
    reinterpret_cast<HttpFetchFn>(module.Entry("BvHttpFetch"))(url, limits, caFile, cancelled, out);
    return out;
}
