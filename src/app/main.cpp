/*
 * Turns the command line into options and runs the game under a desktop or a headless host,
 * handing both the same boot function. Bad options end with exit code 2, and an exception or a
 * failed headless request with 1. Otherwise the code comes from RunDesktop or FinishRun.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/Boot.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/device/HostOptions.h"
#include "platform/device/ProcessLimits.h"
#include "platform/headless/HeadlessHost.h"

int main(int argc, char** argv) {
    LimitProcess();
    std::vector<std::string> args(argv + 1, argv + argc);
    // These two are looked for before parsing, so they work even beside an option that Parse would
    // reject. The first one found wins.
    for (auto& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(HostOptions::Usage(), stdout);
            return 0;
        } else if (a == "--version") {
            std::puts("brimvale " BV_VERSION);
            return 0;
        }
    std::string error;
    auto options = HostOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "brimvale: %s\n%s", error.c_str(), HostOptions::Usage());
        return 2;
    }
    const int autoplay = options->autoplay;
    const bool paced = !options->headless;
    // Both values are captured by copy, so the function doesn't depend on the options. Autoplay
    // starts only after BootGame has set up the run.
    auto boot = [autoplay, paced](Runtime& rt) {
        BootGame(rt);
        if (autoplay > 0) StartAutoplay(rt, autoplay, paced);
    };
    try {
        if (!options->headless) return RunDesktop(*options, boot);
        HeadlessHost host(*options, boot);
        if (autoplay > 0) {
            // A level takes well under a minute of game time; past this something is stuck.
            const float limit = 120.f * float(autoplay) + 60.f;
            // The limit counts game time, not real time: 3 levels allow 120 × 3 + 60 = 420 s.
            while (!host.runtime().quitRequested && host.runtime().time.time < limit)
                host.Step();
            // The loop ends on a quit or on the limit, and a quit requested in the very last step
            // still counts as finished.
            if (!host.runtime().quitRequested) {
                std::fprintf(stderr, "brimvale: autoplay did not finish within %.0f s of game time\n", limit);
                return 1;
            }
        } else {
            host.StepSeconds(options->runSeconds);
        }
        if (options->frameStats)
            std::printf("%s\n%s\n", host.frameStats().Summary().c_str(),
                        host.frameStats().Slowest(5).c_str());
        if (!options->screenshot.empty() && !host.Screenshot(options->screenshot)) {
            std::fprintf(stderr, "brimvale: could not write %s\n", options->screenshot.c_str());
            return 1;
        }
        return FinishRun(host.runtime());
    } catch (const std::exception& e) {
        // Broken content stops the start with the file and line named.
        std::fprintf(stderr, "brimvale: %s\n", e.what());
        return 1;
    }
}
