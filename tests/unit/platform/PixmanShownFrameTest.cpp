// Frames the pixman compositor shows: one that draws what is shown already is neither composited
// nor shown again, one that changes a little is composited and shown only where it changed, and
// either way the output's pixels are the ones a whole redraw makes.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/render/PixmanRenderer.h"

namespace {
constexpr int kW = 300, kH = 200;

std::vector<uint32_t> Gradient(int w, int h, uint32_t alpha) {
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * w + x] = (alpha << 24) | (uint32_t(4 * x) << 16) | (uint32_t(5 * y) << 8) | 200;
    return px;
}

// The window's side of it: each call's rows, or nothing when Present showed nothing.
struct Shown {
    std::optional<std::pair<int, int>> rows;
    void Watch(PixmanRenderer& r) {
        r.onPresent = [this](const uint32_t*, int, int, int, int top, int bottom) { rows = {top, bottom}; };
    }
    std::optional<std::pair<int, int>> Take() { return std::exchange(rows, std::nullopt); }
};

// A frame of every kind of drawing (fills, exact, stretched, rotated, tinted, faded and clipped
// copies, a stretched piece), with one button `buttonY` from the top, scaled by `pulse`.
void DrawFrame(Renderer& r, Texture& t, Texture& opaque, float buttonY, float pulse = 1) {
    r.Clear(Color::RGBA8(250, 240, 230));
    r.DrawTexture(opaque, {0, 0, kW, 60}, Color::White());
    r.FillRect({10, 10, 200, 120}, Color(0.1f, 0.5f, 0.9f, 0.6f));
    r.DrawTexture(t, {20, 70, 64, 48}, Color::White());
    r.DrawTexture(t, {150, 60, 90, 70}, Color(1, 0.3f, 0.2f, 0.9f), 25);
    const Rect piece{10, 10, 2, 20};
    r.DrawTexture(t, {250, 20, 40, 150}, Color::White(), 0, &piece);
    r.DrawTexture(t, {100, buttonY, 80 * pulse, 30 * pulse}, Color(1, 0.6f, 0.2f, 1));
    r.SetClip(Rect{0, 150, 200, 40});
    r.DrawTexture(t, {0, 140, 260, 60}, Color(1, 1, 1, 0.5f), -10);
    r.SetClip(std::nullopt);
}

// The same frame drawn whole by a compositor of its own.
std::vector<uint32_t> Redrawn(const std::vector<uint32_t>& tPixels, const std::vector<uint32_t>& opaquePixels,
                              float buttonY, float pulse = 1) {
    PixmanRenderer fresh(kW, kH, 1);
    Texture* t = fresh.CreateTexture(64, 48, tPixels.data());
    Texture* opaque = fresh.CreateTexture(32, 32, opaquePixels.data());
    DrawFrame(fresh, *t, *opaque, buttonY, pulse);
    std::vector<uint32_t> px;
    int w, h;
    fresh.ReadPixels(px, w, h);
    fresh.DestroyTexture(t);
    fresh.DestroyTexture(opaque);
    return px;
}

std::vector<uint32_t> Output(PixmanRenderer& r) {
    std::vector<uint32_t> px;
    int w, h;
    r.ReadPixels(px, w, h);
    return px;
}
} // namespace

TEST(PixmanShownFrame, TheSameFrameIsNotShownAgainAndAChangeIsShownWhereItIs) {
    const std::vector<uint32_t> tPixels = Gradient(64, 48, 180), opaquePixels = Gradient(32, 32, 255);
    PixmanRenderer r(kW, kH, 4);
    Shown shown;
    shown.Watch(r);
    Texture* t = r.CreateTexture(64, 48, tPixels.data());
    Texture* opaque = r.CreateTexture(32, 32, opaquePixels.data());

    DrawFrame(r, *t, *opaque, 100);
    r.Present();
    EXPECT_EQ(shown.Take(), std::pair(0, kH)) << "the first frame is shown whole";
    // Carried out ahead (as the UI does at the end of its drawing), then shown: the same.
    DrawFrame(r, *t, *opaque, 100);
    r.Finish();
    r.Present();
    EXPECT_EQ(shown.Take(), std::nullopt) << "nothing new to show";
    EXPECT_EQ(Output(r), Redrawn(tPixels, opaquePixels, 100));

    // The button pulses: only the rows it covers, before and after, are composited and shown.
    const std::pair<float, float> beats[] = {{100, 1.07f}, {100, 1.f}, {102, 1.f}};
    for (auto [y, pulse] : beats) {
        DrawFrame(r, *t, *opaque, y, pulse);
        r.Present();
        const auto rows = shown.Take();
        ASSERT_TRUE(rows) << "a change is shown";
        EXPECT_GE(rows->first, 98);
        EXPECT_LE(rows->second, 135);
        EXPECT_EQ(Output(r), Redrawn(tPixels, opaquePixels, y, pulse)) << "what a whole redraw makes";
    }

    // Uncovered or resized, the window gets the whole frame even when nothing changed.
    DrawFrame(r, *t, *opaque, 102);
    r.Invalidate();
    r.Present();
    EXPECT_EQ(shown.Take(), std::pair(0, kH));
    r.Invalidate();
    r.Present(); // nothing drawn at all: the output as it is
    EXPECT_EQ(shown.Take(), std::pair(0, kH));
    EXPECT_EQ(Output(r), Redrawn(tPixels, opaquePixels, 102));
    r.DestroyTexture(t);
    r.DestroyTexture(opaque);
}

TEST(PixmanShownFrame, ATextureWhosePixelsChangedIsDrawnAgain) {
    std::vector<uint32_t> tPixels = Gradient(64, 48, 180);
    const std::vector<uint32_t> opaquePixels = Gradient(32, 32, 255);
    PixmanRenderer r(kW, kH, 2);
    Shown shown;
    shown.Watch(r);
    Texture* t = r.CreateTexture(64, 48, tPixels.data());
    Texture* opaque = r.CreateTexture(32, 32, opaquePixels.data());
    DrawFrame(r, *t, *opaque, 100);
    r.Present();
    shown.Take();

    // A video's next frame in the texture it already had: the same drawing, new pixels.
    for (uint32_t& p : tPixels)
        p ^= 0x00ff00ffu;
    ASSERT_TRUE(r.UpdateTexture(*t, tPixels.data()));
    DrawFrame(r, *t, *opaque, 100);
    r.Present();
    EXPECT_TRUE(shown.Take());
    EXPECT_EQ(Output(r), Redrawn(tPixels, opaquePixels, 100));

    // A target drawn into anew, then drawn on the output as before.
    Texture* target = r.CreateTarget(32, 32);
    const std::pair<Color, uint32_t> fills[] = {{Color(1, 0, 0, 1), 0xFFFF0000u},
                                                {Color(0, 0, 1, 1), 0xFF0000FFu}};
    for (auto [fill, pixel] : fills) {
        r.SetTarget(target);
        r.Clear(fill);
        r.SetTarget(nullptr);
        DrawFrame(r, *t, *opaque, 100);
        r.DrawTexture(*target, {200, 150, 32, 32}, Color::White(), 0, nullptr);
        r.Present();
        EXPECT_TRUE(shown.Take()) << "the target's new pixels are shown";
        EXPECT_EQ(Output(r)[size_t(160) * kW + 210], pixel);
    }
    // The texture destroyed and another made, perhaps where it was: drawn again, not taken for it.
    r.DestroyTexture(t);
    std::vector<uint32_t> other = Gradient(64, 48, 90);
    t = r.CreateTexture(64, 48, other.data());
    DrawFrame(r, *t, *opaque, 100);
    r.DrawTexture(*target, {200, 150, 32, 32}, Color::White(), 0, nullptr);
    r.Present();
    EXPECT_TRUE(shown.Take());
    r.DestroyTexture(t);
    r.DestroyTexture(opaque);
    r.DestroyTexture(target);
}

TEST(PixmanShownFrame, AFrameThatBlendsOverTheLastIsDrawnAgain) {
    // No clear under it: each frame darkens what the one before left, as it always did.
    PixmanRenderer r(kW, kH, 2), once(kW, kH, 1);
    Shown shown;
    shown.Watch(r);
    for (int frame = 0; frame < 3; ++frame) {
        r.FillRect({20, 20, 100, 100}, Color(0, 0, 0, 0.3f));
        r.Present();
        EXPECT_TRUE(shown.Take()) << frame;
        once.FillRect({20, 20, 100, 100}, Color(0, 0, 0, 0.3f));
        once.Finish();
    }
    EXPECT_EQ(Output(r), Output(once));
}
