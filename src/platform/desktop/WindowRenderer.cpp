#include "platform/desktop/WindowRenderer.h"

#include <SDL.h>

#include "platform/render/PixmanRenderer.h"
#include "platform/render/SdlRenderer.h"

std::unique_ptr<Renderer> MakeWindowRenderer(SDL_Window* window) {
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
