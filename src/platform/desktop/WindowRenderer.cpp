#include "platform/desktop/WindowRenderer.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/WindowBackend.h"
#include "platform/log/Log.h"
#include "platform/render/PixmanRenderer.h"
#include "platform/render/SdlRenderer.h"

namespace {
// GL_RENDERER of the context SDL's GL renderer has just made current; empty without one.
std::string GlRendererName(std::string_view sdlRenderer) {
    if (sdlRenderer.substr(0, 6) != "opengl") return "";
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Pixman's compositor presenting into the window's surface, drawing at the window's new size
// after a resize.
std::unique_ptr<Renderer> MakePixmanWindow(SDL_Window* window) {
    // X11 has a shared-memory framebuffer of its own; SDL's default would put a GL texture (on a
    // software rasteriser, the very cost this backend avoids) between the surface and the window.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) return nullptr;
    auto soft = std::make_unique<PixmanRenderer>(screen->w, screen->h);
    PixmanRenderer* r = soft.get();
    soft->onPresent = [window, r](const uint32_t* px, int w, int h, int stride, int top, int bottom) {
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        if (!screen) return;
        // Only the rows that changed are copied and sent to the display.
        SDL_Surface* frame =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px + size_t(top) * (stride / 4)), w,
                                               bottom - top, 32, stride, SDL_PIXELFORMAT_ARGB8888);
        if (frame) {
            SDL_Rect rows{0, top, w, bottom - top};
            SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(frame, nullptr, screen, &rows);
            SDL_FreeSurface(frame);
            rows = {0, top, w, bottom - top};
            SDL_UpdateWindowSurfaceRects(window, &rows, 1);
        }
        // A resized window: the next frame is drawn at its new size.
        if (screen->w != w || screen->h != h) r->Resize(screen->w, screen->h);
    };
    return soft;
}
} // namespace

std::unique_ptr<Renderer> MakeWindowRenderer(SDL_Window* window) {
    const char* asked = std::getenv("BRIMVALE_RENDERER");
    const std::optional<WindowBackend> forced = ForcedWindowBackend(asked ? asked : "");
    std::string why = "asked for by BRIMVALE_RENDERER";
    // Forced to pixman, no GL driver is loaded at all.
    if (forced != WindowBackend::Pixman) {
        auto accelerated = std::make_unique<SdlRenderer>(window, true);
        const std::string name = accelerated->Name();
        const std::string gl = GlRendererName(name);
        const std::string what = "SDL's " + name + (gl.empty() ? "" : " on " + gl);
        if (accelerated->ok() &&
            forced.value_or(ChooseWindowBackend(name, gl)) == WindowBackend::Accelerated) {
            Log::Info("window renderer: " + what);
            return accelerated;
        }
        why = accelerated->ok() ? what + " draws on the CPU" : "no accelerated renderer";
    }
    auto soft = MakePixmanWindow(window);
    if (soft) Log::Info("window renderer: pixman (" + why + ")");
    return soft;
}
