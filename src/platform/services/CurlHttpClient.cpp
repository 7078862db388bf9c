#include "platform/services/CurlHttpClient.h"

#include <stdexcept>

#include "platform/core/BackgroundWork.h"
#include "platform/services/HttpFetch.h"

CurlHttpClient::CurlHttpClient(BackgroundWork& work, std::string caFile, std::shared_ptr<PluginModule> module)
    : work_(work), caFile_(std::move(caFile)),
      module_(module ? std::move(module) : std::make_shared<PluginModule>(kModuleFile)) {}

Async<HttpResponse> CurlHttpClient::Get(Component* owner, const std::string& url, const HttpLimits& limits) {
    return work_.Run(owner, [url, limits, ca = caFile_, module = module_](const CancelToken& token) {
        std::function<bool()> cancelled = [&token] { return token.cancelled(); };
        return Fetch(*module, url, limits, ca, cancelled);
    });
}

HttpResponse CurlHttpClient::Fetch(const std::string& url, const HttpLimits& limits,
                                   const std::function<bool()>& cancelled) const {
    return Fetch(*module_, url, limits, caFile_, cancelled);
}

HttpResponse CurlHttpClient::Fetch(PluginModule& module, const std::string& url, const HttpLimits& limits,
                                   const std::string& caFile, const std::function<bool()>& cancelled) {
    // Refused before anything is loaded: the module is for the requests that may go out.
    if (url.rfind("https://", 0) != 0) throw std::runtime_error("refused: not an https address: " + url);
    HttpResponse out;
    reinterpret_cast<HttpFetchFn>(module.Entry("BvHttpFetch"))(url, limits, caFile, cancelled, out);
    return out;
}
