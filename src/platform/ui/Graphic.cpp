/*
 * Turns a graphic's y-up layout rectangle into y-down output pixels.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Object.h"

Rect Graphic::ScreenRect(const DrawContext& ctx) const {
    Rect r = rect().PixelRect();
    return {r.x, ctx.screen.y - (r.y + r.h), r.w, r.h};
}
