#pragma once
#include <optional>
#include <string_view>

// What draws the desktop window: SDL's accelerated renderer, or pixman's compositor on the CPU.
enum class WindowBackend { Accelerated, Pixman };

// True when a GL_RENDERER string names a rasteriser that draws on the CPU (Mesa's llvmpipe,
// softpipe and swrast, and their kin on other systems).
bool IsSoftwareGl(std::string_view glRenderer);

// The window's backend, given the renderer SDL made for it (its name, "opengl", "software", …, empty
// for none, and for GL its GL_RENDERER): pixman when that one draws on the CPU anyway, since pixman
// composites the game's scaled and blended copies several times cheaper.
WindowBackend ChooseWindowBackend(std::string_view sdlRenderer, std::string_view glRenderer);

// The backend the player asked for over the choice ("pixman" or "gpu", from BRIMVALE_RENDERER);
// nothing for anything else.
std::optional<WindowBackend> ForcedWindowBackend(std::string_view asked);
