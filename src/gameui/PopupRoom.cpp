/*
 * Enlarges a fixed-size popup on wide screens. Fit measures how far the drawn parts reach from the
 * popup's centre, and Growth turns those reaches into one scale for both axes.
 */
#include "gameui/PopupRoom.h"

#include <algorithm>
#include <vector>

#include "frame/UiBuild.h"
#include "gameui/BasePopup.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

float PopupRoom::Growth(Vec2 canvas, float up, float down, float left, float right) {
    // On a 960 by 1280 canvas the column allows 960 / 720 = 1.33. With a reach of 400 upward, the
    // height leaves (640 - 150) / 400 = 1.225, which wins.
    float g = std::min(std::min(canvas.x, canvas.y) / kColumn, kMostGrowth);
    const float halfW = canvas.x / 2 - kSideMargin, halfH = canvas.y / 2 - kBarMargin;
    for (auto [room, reach] : {std::pair{halfH, up}, {halfH, down}, {halfW, left}, {halfW, right}})
        if (reach > 0) g = std::min(g, room / reach);
    return std::max(g, 1.f);
}

void PopupRoom::Fit(BasePopup& popup) {
    Object* o = popup.object();
    RectTransform& r = o->rect();
    Object* parent = o->parent();
    // A popup over the whole screen fills it already.
    if (!parent || r.anchorMin.x != r.anchorMax.x || r.anchorMin.y != r.anchorMax.y) return;
    // Back to 1 first, or the growth of an earlier showing would be measured again.
    r.localScale.x = r.localScale.y = 1;
    UiBuild::FitCanvasToScreen(parent);
    const Rect box = r.PixelRect();
    const float unit = r.WorldMatrix().ScaleY(); // pixels per canvas unit
    if (unit <= 0) return;
    // What it draws, with a scrolling list counted by its window.
    std::vector<Graphic*> graphics;
    o->GetComponentsInChildren(graphics);
    const Vec2 c = box.Center();
    float up = 0, down = 0, left = 0, right = 0;
    for (Graphic* gr : graphics) {
        const Object* shown = gr->object();
        for (const Object* a = shown; a && a != o; a = a->parent())
            if (a->GetComponent<RectMask>()) shown = a;
        const Rect d = shown->rect().PixelRect();
        if (d.w <= 0 || d.h <= 0) continue;
        up = std::max(up, d.y + d.h - c.y); // pixels count upward
        down = std::max(down, c.y - d.y);
        left = std::max(left, c.x - d.x);
        right = std::max(right, d.x + d.w - c.x);
    }
    // Reaches are in pixels; dividing by `unit` gives canvas units.
    const float g = Growth(parent->rect().Size(), up / unit, down / unit, left / unit, right / unit);
    r.localScale.x = r.localScale.y = g;
}
