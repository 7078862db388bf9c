#pragma once
#include "platform/ui/Graphic.h"

class Runtime;
class Renderer;

// Draws the interface as laid out by the run's UiLayout.
struct UiRender {
    // Lays the interface out for the renderer's output and draws everything into it; presents
    // nothing (the host presents).
    static void DrawAll(Runtime& rt, Renderer& renderer);
    // Lays the interface out and asks for every raster drawing it would need, drawing nothing.
    static void PrefetchAll(Runtime& rt, Renderer& renderer);
    // The clear colour behind every screen.
    static constexpr Color background = Color::RGBA8(0xFF, 0xF4, 0xE6);

private:
    static void Walk(Runtime& rt, Renderer& renderer, bool draw);
};
