#pragma once
#include <memory>

class Renderer;
struct SDL_Window;

// The window's renderer: SDL's accelerated one, or else pixman's compositor presenting into the
// window's surface (faster than SDL's own software renderer at scaled and blended copies), drawing
// at the window's new size after a resize. nullptr when neither can draw into the window.
std::unique_ptr<Renderer> MakeWindowRenderer(SDL_Window* window);
