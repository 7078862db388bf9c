/*
 * Installs curl and ffmpeg behind the run's service interfaces through callbacks that look the
 * settings up at the moment of use. They hold a reference to the run, which must outlive them.
 */
#include "platform/device/RealBackends.h"

#include <cstdlib>
#include <memory>

#include "platform/core/Runtime.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/storage/Settings.h"

std::string CatalogueCaFile(const Settings* settings) {
    if (settings)
        if (std::string named = settings->GetString("/endpoints/caFile"); !named.empty()) return named;
    // A variable set to nothing counts as unset: with CURL_CA_BUNDLE empty and
    // SSL_CERT_FILE=/a.pem the answer is /a.pem.
    for (const char* variable : {"CURL_CA_BUNDLE", "SSL_CERT_FILE"})
        if (const char* v = std::getenv(variable); v && *v) return v;
    return {};
}

void ProvideRealBackends(Runtime& rt, Renderer& renderer, FfmpegVideoPlayers::SoundMaker sound) {
    // The settings are read by the boot, after the host made the client: each request asks.
    rt.services.Provide<HttpClient>(
        CurlHttpClient::Trusting(rt.work, [&rt] { return CatalogueCaFile(rt.services.Find<Settings>()); }));
    FfmpegVideoPlayers::SoundMaker soundIfOn;
    // Without a maker soundIfOn stays empty; wrapping an empty one would throw when called.
    if (sound)
        soundIfOn = [&rt, sound = std::move(sound)]() -> std::unique_ptr<VideoSound> {
            const Settings* s = rt.services.Find<Settings>();
            if (!s || !FfmpegVideoPlayers::SoundOn(*s)) return nullptr;
            return sound();
        };
    rt.services.Provide<VideoPlayers>(
        std::make_unique<FfmpegVideoPlayers>(renderer, rt.work, std::move(soundIfOn)));
}
