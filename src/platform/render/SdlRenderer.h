#pragma once
#include "platform/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Window;

// Renderer over SDL2's accelerated 2D renderer, drawing into a window.
class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Window* window, bool vsync);
    ~SdlRenderer() override;
    // True when the machine has an accelerated renderer for the window.
    bool ok() const { return renderer_ != nullptr; }
    // SDL's name for the driver it chose ("opengl", "opengles2", "software", …; empty when none).
    const char* Name() const;

    Vec2 OutputSize() const override;
    void Clear(Color c) override;
    void FillRect(const Rect& r, Color c) override;
    void DrawTexture(const Texture& t, const Rect& dst, Color tint, float angleDegrees,
                     const Rect* src) override;
    void SetClip(const std::optional<Rect>& clip) override;
    Texture* CreateTexture(int w, int h, const uint32_t* argb) override;
    bool UpdateTexture(Texture& t, const uint32_t* argb) override;
    Texture* CreateTarget(int w, int h) override;
    void SetTarget(Texture* target) override;
    void DestroyTexture(Texture* t) override;
    void Present() override;
    bool WaitsForDisplay() const override;
    bool ReadPixels(std::vector<uint32_t>& argb, int& w, int& h) override;

private:
    SDL_Renderer* renderer_ = nullptr;
};
