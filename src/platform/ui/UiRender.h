#pragma once
#include <functional>

#include "platform/ui/Graphic.h"

class Runtime;
class Renderer;

// Walks the active interface trees in draw order: root canvases by sorting order, then each tree
// depth first in sibling order. Canvas groups multiply alpha and gate hits; masks clip.
struct UiRender {
    struct Visit {
        Graphic* graphic;
        DrawContext ctx;     // alpha and clip in force for this graphic
        bool blocksRaycasts; // false under a group that lets the pointer through
    };
    // Calls `fn` for every active graphic, in draw order.
    static void Walk(Runtime& rt, Vec2 screen, const std::function<void(const Visit&)>& fn);
    // Draws everything into the renderer and presents nothing (the host presents).
    static void DrawAll(Runtime& rt, Renderer& renderer);
    // The clear colour behind every screen.
    static Color background;
};
