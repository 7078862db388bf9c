/*
 * Equips a desktop run: host_ is built first from the adjusted options, then the constructor's
 * body installs audio, reminders and ads in the Runtime's registry, adds the real backends and
 * sets the link opener. The registry destroys the services it owns in reverse order of
 * installation.
 */
#include "platform/desktop/DesktopServices.h"

#include <memory>

#include "platform/core/Runtime.h"
#include "platform/desktop/MachineLanguage.h"
#include "platform/desktop/MixerAudio.h"
#include "platform/desktop/OpenWithSystem.h"
#include "platform/desktop/SdlVideoSound.h"
#include "platform/desktop/UserTimerNotifications.h"
#include "platform/device/RealBackends.h"
#include "platform/render/Renderer.h"
#include "platform/services/HouseAds.h"

namespace {
// The options as the window has them: its output size, and the machine's language when none was asked for.
HostOptions ForWindow(HostOptions o, Renderer& renderer) {
    // The options are a copy, so the caller's stay as given; a 540x960 window at double density
    // becomes 1080x1920 here.
    if (o.lang.empty()) o.lang = MachineLanguage();
    Vec2 out = renderer.OutputSize();
    o.screenWidth = int(out.x);
    o.screenHeight = int(out.y);
    return o;
}
} // namespace

DesktopServices::DesktopServices(Runtime& rt, Renderer& renderer, const HostOptions& options,
                                 FileSystem& files, const std::string& dataDir)
    : host_(rt, renderer, ForWindow(options, renderer), dataDir, true) {
    rt.services.Provide<AudioDevice>(std::make_unique<MixerAudio>(rt.device.contentPath));
    // Refers to the Runtime's own clock, so the lambdas can use it after this constructor returns
    // and see later changes to it.
    const GameClock& clock = rt.device.clock;
    rt.services.Provide<Notifications>(
        MakeDesktopNotifications(dataDir, "brimvale-", RunProgram, [&clock] { return clock.NowLocal(); }));
    rt.services.Provide<AdMediation>(std::make_unique<HouseAds>(rt, files, dataDir, HouseAdsConfig{},
                                                                [&clock] { return clock.UnixNow(); }));
    ProvideRealBackends(rt, renderer, [] { return std::make_unique<SdlVideoSound>(); });
    rt.device.openUrl = OpenWithSystem;
}
