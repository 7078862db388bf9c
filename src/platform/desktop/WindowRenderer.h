#pragma once
#include <memory>

class Renderer;
struct SDL_Window;

// The window's renderer, the one place its backend is chosen (ChooseWindowBackend, or
// BRIMVALE_RENDERER=pixman|gpu): SDL's accelerated one on a real GPU, or else pixman's compositor
// presenting into the window's surface (faster than SDL's own software renderer and than GL on
// Mesa's software rasterisers), drawing at the window's new size after a resize. nullptr when
// neither can draw into the window.
std::unique_ptr<Renderer> MakeWindowRenderer(SDL_Window* window);
