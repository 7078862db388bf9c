#pragma once
#include "platform/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

// Renderer over SDL2's 2D renderer: a window's accelerated renderer on the desktop, or the
// software renderer drawing into an offscreen surface on the headless host.
class SdlRenderer : public Renderer {
public:
    // Draws into the window.
    explicit SdlRenderer(SDL_Window* window, bool vsync);
    // Draws offscreen into a w × h surface with the software renderer.
    SdlRenderer(int w, int h);
    ~SdlRenderer() override;
    // True when the renderer could be made.
    bool ok() const { return renderer_ != nullptr; }
    // Makes the offscreen surface a new size (headless resize).
    void ResizeOffscreen(int w, int h);

    Vec2 OutputSize() const override;
    void Clear(Color c) override;
    void FillRect(const Rect& r, Color c) override;
    void DrawTexture(const Texture& t, const Rect& dst, Color tint, float angleDegrees,
                     const Rect* src) override;
    void SetClip(const std::optional<Rect>& clip) override;
    Texture* CreateTexture(int w, int h, const uint32_t* argb) override;
    Texture* CreateTarget(int w, int h) override;
    void SetTarget(Texture* target) override;
    void DestroyTexture(Texture* t) override;
    void Present() override;
    bool ReadPixels(std::vector<uint32_t>& argb, int& w, int& h) override;

private:
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // offscreen only
};
