/*
 * Picks the window's drawing backend from the names the renderers report, or from a name asked for
 * outright. ChooseWindowBackend uses IsSoftwareGl to spot OpenGL that runs on the CPU;
 * ForcedWindowBackend looks only at the request.
 */
#include "platform/desktop/WindowBackend.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because tolower is undefined for negative values.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}
} // namespace

bool IsSoftwareGl(std::string_view glRenderer) {
    // Not "llvm" alone: AMD's hardware drivers name the LLVM they compile shaders with.
    static constexpr std::string_view kSoftware[] = {"llvmpipe",
                                                     "softpipe",
                                                     "swrast",
                                                     "software rasterizer",
                                                     "gdi generic",
                                                     "apple software renderer",
                                                     "basic render driver"};
    // Entries in kSoftware must be lower case to match this; a substring is enough, as drivers add
    // details after the name.
    const std::string name = Lower(glRenderer);
    return std::any_of(std::begin(kSoftware), std::end(kSoftware),
                       [&](std::string_view s) { return name.find(s) != std::string::npos; });
}

WindowBackend ChooseWindowBackend(std::string_view sdlRenderer, std::string_view glRenderer) {
    if (sdlRenderer.empty() || sdlRenderer == "software") return WindowBackend::Pixman;
    // The prefix also covers "opengles" and "opengles2"; for other renderers glRenderer is
    // ignored.
    if (sdlRenderer.substr(0, 6) == "opengl" && IsSoftwareGl(glRenderer)) return WindowBackend::Pixman;
    return WindowBackend::Accelerated;
}

std::optional<WindowBackend> ForcedWindowBackend(std::string_view asked) {
    const std::string name = Lower(asked);
    if (name == "pixman") return WindowBackend::Pixman;
    if (name == "gpu") return WindowBackend::Accelerated;
    // An unknown or empty name forces nothing and is not an error here.
    return std::nullopt;
}
