/*
 * Blends from a transparent copy of the target colour, so only the alpha changes, and checks the
 * image again each frame because it may go between two steps.
 */
#include "gameui/Dimming.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"

Routine FadeDimmingIn(Runtime& rt, Ref<Image> dimming, Color to, float duration) {
    const Color from = to.WithAlpha(0);
    if (dimming) dimming->color = duration > 0 ? from : to;
    if (duration <= 0) co_return;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += rt.time.deltaTime;
        if (!dimming) co_return;
        dimming->color = Lerp(from, to, std::min(1.f, elapsed / duration));
        co_await NextFrame{};
    }
}
