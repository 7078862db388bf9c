/*
 * Takes a desktop run from SDL's start to the exit code. Later stages use earlier ones, so the
 * order of the locals matters: they are destroyed in reverse, and the Runtime with the services it
 * owns is gone before the renderer, the window and the SDL session. Without SDL, a window or a
 * renderer, or when the boot fails, it returns 1 before any frame has run.
 */
#include "platform/desktop/DesktopHost.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/core/Runtime.h"
#include "platform/desktop/DesktopFrameLoop.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/SdlSession.h"
#include "platform/desktop/WindowRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PosixFileSystem.h"

std::string XdgDataDir() {
    // An empty XDG_DATA_HOME counts as unset; without HOME the path is relative to the working
    // directory, ./.local/share/brimvale.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/brimvale";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/brimvale";
}

namespace {
// A start that cannot go on (a broken settings file, a data folder in use) says why and closes the
// window without running a frame; false then.
bool Boot(Runtime& rt, const std::function<void(Runtime&)>& boot, SDL_Window* window) {
    try {
        // Calling an empty std::function would throw, so a run given no boot counts as booted.
        if (boot) boot(rt);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brimvale: %s\n", e.what());
        // Started from a launcher nobody reads stderr: say it in a dialog too, on a real desktop.
        const char* driver = SDL_GetCurrentVideoDriver();
        // With another driver, or none, the message stays on stderr: the dialog blocks until
        // somebody closes it.
        if (driver && (std::string_view(driver) == "x11" || std::string_view(driver) == "wayland"))
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brimvale", e.what(), window);
        return false;
    }
}
} // namespace

int RunDesktop(const HostOptions& options, const std::function<void(Runtime&)>& boot) {
    SdlSession sdl;
    if (!sdl.ok()) return 1;
    std::string dataDir = options.dataDir.empty() ? XdgDataDir() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    PosixFileSystem files;
    DesktopWindow window(options, files, dataDir);
    if (!window.ok()) return 1;
    std::unique_ptr<Renderer> renderer = MakeWindowRenderer(window.get());
    if (!renderer) {
        std::fprintf(stderr, "brimvale: no renderer\n");
        return 1;
    }
    Runtime rt;
    DesktopServices services(rt, *renderer, options, files, dataDir);
    if (!Boot(rt, boot, window.get())) return 1;
    services.Booted();
    DesktopFrameLoop frames(rt, *renderer, window, options.frameStats);
    frames.Run();
    rt.ApplicationQuit();
    // A size given in the options holds for this run and does not replace the remembered one.
    if (!options.screenGiven) window.RememberSize();
    if (options.frameStats)
        std::printf("%s\n%s\n", frames.stats().Summary().c_str(), frames.stats().Slowest(5).c_str());
    return rt.exitCode;
}
