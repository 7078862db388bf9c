#include "platform/desktop/DesktopHost.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/Runtime.h"
#include "platform/desktop/MixerAudio.h"
#include "platform/device/HostServices.h"
#include "platform/log/Log.h"
#include "platform/render/SdlRenderer.h"

extern char** environ;

std::string XdgDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/brimvale";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/brimvale";
}

static std::string MachineLanguage() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string tag;
        if (locales[0].language) {
            tag = locales[0].language;
            if (locales[0].country) tag += std::string("-") + locales[0].country;
        }
        SDL_free(locales);
        if (!tag.empty()) return tag;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "en-US";
}

// Hands the address to xdg-open as one argument: no shell, so nothing in it is interpreted.
static void OpenWithSystem(const std::string& url) {
    pid_t pid;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0) {
        int status;
        waitpid(pid, &status, WNOHANG);
    }
}

int RunDesktop(const HostOptions& options, const std::function<void(Runtime&)>& boot) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "brimvale: could not start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_Window* window =
        SDL_CreateWindow("Brimvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.screenWidth,
                         options.screenHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "brimvale: could not open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    int code = 0;
    {
        SdlRenderer renderer(window, true);
        if (!renderer.ok()) {
            std::fprintf(stderr, "brimvale: no renderer\n");
            code = 1;
        } else {
            Runtime rt;
            std::string dataDir = options.dataDir.empty() ? XdgDataDir() : options.dataDir;
            std::error_code ec;
            std::filesystem::create_directories(dataDir, ec);
            HostOptions o = options;
            if (o.lang.empty()) o.lang = MachineLanguage();
            Vec2 out = renderer.OutputSize();
            o.screenWidth = int(out.x);
            o.screenHeight = int(out.y);
            HostServices services(rt, renderer, o, dataDir);
            MixerAudio audio(rt.device.contentPath);
            rt.audio = &audio;
            rt.device.openUrl = OpenWithSystem;
            if (boot) boot(rt);
            bool running = true;
            Uint64 last = SDL_GetPerformanceCounter();
            while (running) {
                rt.input.BeginFrame();
                SDL_Event ev;
                while (SDL_PollEvent(&ev)) {
                    switch (ev.type) {
                    case SDL_QUIT:
                        running = false;
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                        if (ev.button.button == SDL_BUTTON_LEFT)
                            rt.input.pointerDown = rt.input.pointerHeld = true;
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (ev.button.button == SDL_BUTTON_LEFT) {
                            rt.input.pointerUp = true;
                            rt.input.pointerHeld = false;
                        }
                        break;
                    case SDL_KEYDOWN:
                        if (ev.key.repeat) break;
                        if (ev.key.keysym.sym == SDLK_ESCAPE ||
                            ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                            rt.input.backKeyDown = true;
                        if (ev.key.keysym.sym == SDLK_f) rt.input.fKeyDown = true;
                        break;
                    default:
                        break;
                    }
                }
                // Mouse position in output pixels (high-DPI aware), y up like the UI.
                int mx, my, ww, wh;
                SDL_GetMouseState(&mx, &my);
                SDL_GetWindowSize(window, &ww, &wh);
                Vec2 size = renderer.OutputSize();
                rt.device.screenWidth = int(size.x);
                rt.device.screenHeight = int(size.y);
                rt.device.safeArea = {0, 0, size.x, size.y};
                float sx = ww > 0 ? size.x / ww : 1, sy = wh > 0 ? size.y / wh : 1;
                rt.input.pointerPosition = {mx * sx, size.y - my * sy};
                Uint64 now = SDL_GetPerformanceCounter();
                float dt = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
                last = now;
                rt.Frame(std::min(dt, 0.1f));
                renderer.Present();
                if (rt.quitRequested) running = false;
            }
            rt.ApplicationQuit();
            rt.audio = nullptr;
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
