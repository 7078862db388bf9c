#include "platform/desktop/SdlEventTranslator.h"

#include <SDL.h>

#include "platform/input/Input.h"

void SdlEventTranslator::SetView(int windowWidth, int windowHeight, Vec2 outputSize) {
    size_ = outputSize;
    sx_ = windowWidth > 0 ? size_.x / windowWidth : 1;
    sy_ = windowHeight > 0 ? size_.y / windowHeight : 1;
}

bool SdlEventTranslator::Translate(const SDL_Event& ev, Input& input) {
    switch (ev.type) {
    case SDL_QUIT:
        return true;
    // Touches come as finger reports below; their mouse copies would double them.
    case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID) input.AddPointerSample(MouseAt(ev.motion.x, ev.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
            input.AddPointerSample(MouseAt(ev.button.x, ev.button.y), ev.type == SDL_MOUSEBUTTONDOWN
                                                                          ? PointerAction::Press
                                                                          : PointerAction::Release);
        break;
    case SDL_FINGERDOWN:
        if (fingerDown_) break;
        fingerDown_ = true;
        finger_ = ev.tfinger.fingerId;
        input.AddPointerSample(FingerAt(ev.tfinger.x, ev.tfinger.y), PointerAction::Press);
        break;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (!fingerDown_ || finger_ != ev.tfinger.fingerId) break;
        if (ev.type == SDL_FINGERUP) fingerDown_ = false;
        input.AddPointerSample(FingerAt(ev.tfinger.x, ev.tfinger.y),
                               ev.type == SDL_FINGERUP ? PointerAction::Release : PointerAction::Move);
        break;
    // The values follow the desktop's natural-scrolling setting (SDL says so with
    // SDL_MOUSEWHEEL_FLIPPED, the values already turned): taken as they come, the game scrolls the
    // way every other window on that desktop does. A touchpad's fractions come as precise values.
    case SDL_MOUSEWHEEL:
        if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
#if SDL_VERSION_ATLEAST(2, 0, 18)
        input.AddScroll({ev.wheel.preciseX, ev.wheel.preciseY});
#else
        input.AddScroll({float(ev.wheel.x), float(ev.wheel.y)});
#endif
        break;
    case SDL_KEYDOWN:
        if (ev.key.repeat) break;
        if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
            input.backKeyDown = true;
        if (ev.key.keysym.sym == SDLK_f) input.fKeyDown = true;
        break;
    default:
        break;
    }
    return false;
}
