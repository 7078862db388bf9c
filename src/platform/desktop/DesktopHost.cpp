#include "platform/desktop/DesktopHost.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string_view>
#include <thread>

#include "platform/core/Runtime.h"
#include "platform/desktop/MixerAudio.h"
#include "platform/desktop/SdlVideoSound.h"
#include "platform/desktop/UserTimerNotifications.h"
#include "platform/desktop/WindowSize.h"
#include "platform/device/FrameStats.h"
#include "platform/device/HostServices.h"
#include "platform/log/Log.h"
#include "platform/render/PixmanRenderer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/FfmpegVideoPlayer.h"
#include "platform/services/HouseAds.h"
#include "platform/storage/JsonFileStore.h"
#include "platform/storage/PosixFileSystem.h"
#include "platform/storage/Settings.h"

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
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        Log::Warn("could not start xdg-open");
        return;
    }
    // The opener may take a while (a browser starting); reap it off the main thread so that it
    // leaves no zombie behind and the game does not wait.
    std::thread([pid] {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// Without a display SDL quietly falls back to a driver that draws nowhere; a window nobody can see
// is no game, so say so and stop, unless that driver was asked for.
static bool DrawsNowhere() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    std::string name = driver;
    if (name != "offscreen" && name != "dummy") return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return !(asked && name == asked);
}

// The window's renderer: SDL's accelerated one, or else pixman's compositor presenting into the
// window's surface (faster than SDL's own software renderer at scaled and blended copies).
static std::unique_ptr<Renderer> MakeWindowRenderer(SDL_Window* window) {
    auto accelerated = std::make_unique<SdlRenderer>(window, true);
    if (accelerated->ok()) return accelerated;
    accelerated.reset();
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) return nullptr;
    auto soft = std::make_unique<PixmanRenderer>(screen->w, screen->h);
    PixmanRenderer* r = soft.get();
    soft->onPresent = [window, r](const uint32_t* px, int w, int h, int stride) {
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        if (!screen) return;
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px), w, h, 32, stride,
                                                                SDL_PIXELFORMAT_ARGB8888);
        if (frame) {
            SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(frame, nullptr, screen, nullptr);
            SDL_FreeSurface(frame);
            SDL_UpdateWindowSurface(window);
        }
        // A resized window: the next frame is drawn at its new size.
        if (screen->w != w || screen->h != h) r->Resize(screen->w, screen->h);
    };
    return soft;
}

// Tells the game when the player leaves the window and comes back (focus, minimising, and the
// background and foreground events of the phone ports), once per change.
class FocusTracker {
public:
    void Update(Runtime& rt, const SDL_Event& ev) {
        if (ev.type == SDL_WINDOWEVENT) {
            switch (ev.window.event) {
            // Shown and hidden are left out: some drivers send them while the window keeps its focus.
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                Set(rt, false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                Set(rt, true);
                break;
            default:
                break;
            }
        } else if (ev.type == SDL_APP_WILLENTERBACKGROUND) {
            Set(rt, false);
        } else if (ev.type == SDL_APP_DIDENTERFOREGROUND) {
            Set(rt, true);
        }
    }

private:
    void Set(Runtime& rt, bool hasFocus) {
        if (hasFocus == hasFocus_) return;
        hasFocus_ = hasFocus;
        rt.ApplicationFocus(hasFocus);
    }
    bool hasFocus_ = true;
};

// The display's area free of panels and docks, less room for the window's title bar.
static WindowSize UsableArea() {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return {540, 960};
    constexpr int kTitleBar = 40;
    return {r.w, std::max(r.h - kTitleBar, 0)};
}

// A size the player gave the window by hand is its size next time; maximised and full screen are
// states, not sizes.
static void RememberSize(SDL_Window* window, WindowSize settled, JsonFileStore& store) {
    if (SDL_GetWindowFlags(window) &
        (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED))
        return;
    WindowSize now;
    SDL_GetWindowSize(window, &now.w, &now.h);
    if (now != settled) WriteWindowSize(store, now);
}

int RunDesktop(const HostOptions& options, const std::function<void(Runtime&)>& boot) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "brimvale: could not start SDL: %s\n", SDL_GetError());
        return 1;
    }
    if (DrawsNowhere()) {
        std::fprintf(stderr,
                     "brimvale: no display found (SDL chose its \"%s\" video driver), so no window "
                     "can be shown.\n"
                     "Run it where a display is reachable (set DISPLAY or WAYLAND_DISPLAY), or on the "
                     "headless host:\n"
                     "  brimvale --headless --run-seconds 3 --screenshot shot.png\n",
                     SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none");
        SDL_Quit();
        return 1;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    std::string dataDir = options.dataDir.empty() ? XdgDataDir() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    PosixFileSystem files;
    JsonFileStore windowStore(files, dataDir);
    WindowSize opened{options.screenWidth, options.screenHeight};
    if (!options.screenGiven) opened = FirstWindowSize(UsableArea(), ReadWindowSize(windowStore));
    // High-density displays: the window is sized in points and drawn at its full pixel count.
    SDL_Window* window =
        SDL_CreateWindow("Brimvale", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opened.w, opened.h,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "brimvale: could not open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    int code = 0;
    {
        std::unique_ptr<Renderer> windowRenderer = MakeWindowRenderer(window);
        if (!windowRenderer) {
            std::fprintf(stderr, "brimvale: no renderer\n");
            code = 1;
        } else {
            Renderer& renderer = *windowRenderer;
            Runtime rt;
            HostOptions o = options;
            if (o.lang.empty()) o.lang = MachineLanguage();
            Vec2 out = renderer.OutputSize();
            o.screenWidth = int(out.x);
            o.screenHeight = int(out.y);
            HostServices services(rt, renderer, o, dataDir, true);
            // The run owns its services, so they outlive every component that uses them.
            rt.services.Provide<AudioDevice>(std::make_unique<MixerAudio>(rt.device.contentPath));
            rt.services.Provide<Notifications>(MakeDesktopNotifications(dataDir, "brimvale-", RunProgram));
            rt.services.Provide<AdMediation>(std::make_unique<HouseAds>(rt, files, dataDir));
            rt.services.Provide<HttpClient>(std::make_unique<CurlHttpClient>(rt.work));
            // The promoted videos play muted unless the settings turn their sound on.
            rt.services.Provide<VideoPlayers>(std::make_unique<FfmpegVideoPlayers>(
                renderer, rt.work, [&rt]() -> std::unique_ptr<VideoSound> {
                    const Settings* s = rt.services.Find<Settings>();
                    if (!s || !FfmpegVideoPlayers::SoundOn(*s)) return nullptr;
                    return std::make_unique<SdlVideoSound>();
                }));
            FocusTracker focus;
            FrameStats stats;
            rt.device.openUrl = OpenWithSystem;
            // A start that cannot go on (a broken settings file, a data folder in use) says why and
            // closes the window without running a frame.
            bool booted = false;
            try {
                if (boot) boot(rt);
                booted = true;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "brimvale: %s\n", e.what());
                // Started from a launcher nobody reads stderr: say it in a dialog too, on a real desktop.
                const char* driver = SDL_GetCurrentVideoDriver();
                if (driver && (std::string_view(driver) == "x11" || std::string_view(driver) == "wayland"))
                    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Brimvale", e.what(), window);
            }
            bool running = booted;
            // The size the window manager settled on; only a change from it was the player's.
            WindowSize settled = opened;
            int framesRun = 0;
            Uint64 last = SDL_GetPerformanceCounter();
            bool fingerDown = false; // one finger is the pointer (no multi-touch)
            SDL_FingerID finger = 0;
            while (running) {
                rt.input.BeginFrame();
                // Pointer reports in output pixels (high-DPI aware), y up like the UI.
                int ww, wh;
                SDL_GetWindowSize(window, &ww, &wh);
                Vec2 size = renderer.OutputSize();
                float sx = ww > 0 ? size.x / ww : 1, sy = wh > 0 ? size.y / wh : 1;
                auto mouseAt = [&](Sint32 x, Sint32 y) { return Vec2{x * sx, size.y - y * sy}; };
                auto fingerAt = [&](float x, float y) { return Vec2{x * size.x, size.y - y * size.y}; };
                SDL_Event ev;
                while (SDL_PollEvent(&ev)) {
                    focus.Update(rt, ev);
                    switch (ev.type) {
                    case SDL_QUIT:
                        running = false;
                        break;
                    // Touches come as finger reports below; their mouse copies would double them.
                    case SDL_MOUSEMOTION:
                        if (ev.motion.which != SDL_TOUCH_MOUSEID)
                            rt.input.AddPointerSample(mouseAt(ev.motion.x, ev.motion.y));
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                    case SDL_MOUSEBUTTONUP:
                        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                            rt.input.AddPointerSample(mouseAt(ev.button.x, ev.button.y),
                                                      ev.type == SDL_MOUSEBUTTONDOWN
                                                          ? PointerAction::Press
                                                          : PointerAction::Release);
                        break;
                    case SDL_FINGERDOWN:
                        if (fingerDown) break;
                        fingerDown = true;
                        finger = ev.tfinger.fingerId;
                        rt.input.AddPointerSample(fingerAt(ev.tfinger.x, ev.tfinger.y), PointerAction::Press);
                        break;
                    case SDL_FINGERMOTION:
                    case SDL_FINGERUP:
                        if (!fingerDown || finger != ev.tfinger.fingerId) break;
                        if (ev.type == SDL_FINGERUP) fingerDown = false;
                        rt.input.AddPointerSample(fingerAt(ev.tfinger.x, ev.tfinger.y),
                                                  ev.type == SDL_FINGERUP ? PointerAction::Release
                                                                          : PointerAction::Move);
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
                size = renderer.OutputSize();
                rt.device.screenWidth = int(size.x);
                rt.device.screenHeight = int(size.y);
                rt.device.safeArea = {0, 0, size.x, size.y};
                Uint64 now = SDL_GetPerformanceCounter();
                float dt = float(double(now - last) / double(SDL_GetPerformanceFrequency()));
                last = now;
                Uint64 frameStart = SDL_GetPerformanceCounter();
                rt.Frame(std::min(dt, 0.1f));
                if (++framesRun == 10) SDL_GetWindowSize(window, &settled.w, &settled.h);
                if (options.frameStats)
                    stats.Add(1000.0 * double(SDL_GetPerformanceCounter() - frameStart) /
                              double(SDL_GetPerformanceFrequency()));
                renderer.Present();
                if (rt.quitRequested) running = false;
            }
            if (booted) {
                rt.ApplicationQuit();
                if (!options.screenGiven) RememberSize(window, settled, windowStore);
                if (options.frameStats) std::printf("%s\n", stats.Summary().c_str());
            }
            code = booted ? rt.exitCode : 1;
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
