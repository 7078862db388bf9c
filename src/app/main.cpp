#include <cstdio>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/device/HostOptions.h"
#include "platform/headless/HeadlessHost.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (auto& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(HostOptions::Usage(), stdout);
            return 0;
        }
    std::string error;
    auto options = HostOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "brimvale: %s\n%s", error.c_str(), HostOptions::Usage());
        return 2;
    }
    try {
        if (!options->headless) return RunDesktop(*options, BootGame);
        HeadlessHost host(*options, BootGame);
        host.StepSeconds(options->runSeconds);
        if (!options->screenshot.empty() && !host.Screenshot(options->screenshot)) {
            std::fprintf(stderr, "brimvale: could not write %s\n", options->screenshot.c_str());
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        // Broken content stops the start with the file and line named.
        std::fprintf(stderr, "brimvale: %s\n", e.what());
        return 1;
    }
}
