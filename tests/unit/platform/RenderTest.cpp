#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextRenderer.h"

namespace {
// Draws one texture on a white 400 × 200 output and reads the pixels back.
struct Canvas {
    SdlRenderer renderer{400, 200};
    FontLibrary fonts;
    TextRenderer text{renderer, fonts};
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    void Show(const Texture& t) {
        renderer.Clear(Color::White());
        renderer.DrawTexture(t, Rect{0, 0, float(t.width), float(t.height)}, Color::White(), 0, nullptr);
        renderer.ReadPixels(px, w, h);
    }
    int Count(bool (*match)(uint32_t)) const {
        int n = 0;
        for (uint32_t p : px)
            n += match(p) ? 1 : 0;
        return n;
    }
};
bool Red(uint32_t p) { return ((p >> 16) & 255) > 200 && ((p >> 8) & 255) < 60 && (p & 255) < 60; }
bool Black(uint32_t p) { return ((p >> 16) & 255) < 60 && ((p >> 8) & 255) < 60 && (p & 255) < 60; }
} // namespace

TEST(TextRenderer, RichTextColoursAndSizes) {
    Canvas c;
    TextStyle st;
    st.pixelSize = 40;
    st.color = Color::Black();
    TextImage plain = c.text.Render("HH", st);
    TextImage sized = c.text.Render("H<size=80>H</size>", st);
    EXPECT_GT(sized.height, plain.height) << "<size> grows its run";
    EXPECT_GT(sized.width, plain.width);
    c.Show(*c.text.Render("<color=#FF0000FF>HH</color>HH", st).texture);
    EXPECT_GT(c.Count(Red), 50) << "the tagged run is red";
    EXPECT_GT(c.Count(Black), 50) << "the rest keeps the text colour";
    // A <size> run is in the text's own units: at two pixels a unit it is drawn twice as tall.
    TextStyle doubled = st;
    doubled.pixelSize = 80;
    doubled.pixelsPerUnit = 2;
    TextImage big = c.text.Render("H", doubled);
    TextImage run = c.text.Render("<size=40>H</size>", doubled);
    EXPECT_EQ(run.height, big.height) << "size 40 at 2 pixels a unit is an 80-pixel run";
    // A larger run beside smaller text stands on the same baseline, whole: its top is not cut off.
    TextStyle tall = st;
    tall.pixelSize = 80;
    c.Show(*c.text.Render("<color=#FF0000FF>H</color>", tall).texture);
    const int whole = c.Count(Red);
    c.Show(*c.text.Render("h<size=80><color=#FF0000FF>H</color></size>", st).texture);
    EXPECT_NEAR(c.Count(Red), whole, whole * 0.05) << "the tall run is drawn whole";
    // A broken tag is shown as text rather than lost.
    TextImage broken = c.text.Render("<color=nope>HH", st);
    EXPECT_GT(broken.width, plain.width);
}

TEST(TextRenderer, WrapsWithinTheBoxAndFallsBackPerCharacter) {
    Canvas c;
    TextStyle st;
    st.pixelSize = 30;
    st.boxWidth = 200;
    Vec2 one = c.text.Measure("Tap", st);
    Vec2 many = c.text.Measure("Tap the blocks to spell a word", st);
    EXPECT_LE(many.x, 200);
    EXPECT_GT(many.y, one.y * 1.5f) << "a long sentence wraps onto more lines";
    // Hangul in the Latin font comes from a fallback face, not as empty boxes.
    const FontAsset& latin = c.fonts.Asset("englishFont");
    EXPECT_GT(c.fonts.FaceFor(latin, U'한', 30), 0);
    EXPECT_EQ(c.fonts.FaceFor(latin, U'A', 30), 0);
}

TEST(SpriteCache, BakesColourAndKeepsShapes) {
    Canvas c;
    SpriteCache sprites(c.renderer, BV_SOURCE_DIR "/content");
    Texture* red = sprites.Get("shape:rrect:0.2", 100, 100, Color(1, 0, 0, 1));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(sprites.Get("shape:rrect:0.2", 100, 100, Color(1, 0, 0, 1)), red) << "cached";
    c.Show(*red);
    EXPECT_TRUE(Red(c.px[50 * 400 + 50])) << "centre filled";
    EXPECT_FALSE(Red(c.px[0])) << "rounded corner left out";
    EXPECT_EQ(sprites.Get("art/no-such-file.svg", 10, 10), nullptr);
    Vec2 logo = sprites.NaturalSize("art/logo_English.svg");
    EXPECT_GT(logo.x, logo.y) << "the logo keeps its own proportions";
}

TEST(SpriteCache, AnAnimationSharesARasterUntilItsSizeAndColourSettle) {
    Canvas c;
    SpriteCache sprites(c.renderer, BV_SOURCE_DIR "/content");
    const std::string id = "shape:rrect:0.2";
    // A grow-in tween: a new size every frame, all drawn from the first raster.
    Texture* first = nullptr;
    for (int size = 60; size <= 100; size += 4) {
        sprites.NextFrame();
        SpriteDraw d = sprites.Draw(id, size, size);
        ASSERT_TRUE(d);
        if (!first) first = d.texture;
        EXPECT_EQ(d.texture, first) << "size " << size << " made a raster of its own";
    }
    // Held at one size, it is made exactly within a few frames.
    SpriteDraw settled;
    for (int f = 0; f < 4; ++f) {
        sprites.NextFrame();
        settled = sprites.Draw(id, 100, 100);
    }
    EXPECT_EQ(settled.texture->width, 100);
    // A colour fade is the white raster tinted; a settled colour is baked in, untinted.
    sprites.NextFrame();
    SpriteDraw fading = sprites.Draw(id, 100, 100, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(fading.texture, settled.texture);
    EXPECT_FLOAT_EQ(fading.tint.g, 0.5f);
    SpriteDraw baked;
    for (int f = 0; f < 3; ++f) {
        sprites.NextFrame();
        baked = sprites.Draw(id, 100, 100, Color(1, 0, 0, 1));
    }
    EXPECT_NE(baked.texture, settled.texture);
    EXPECT_FLOAT_EQ(baked.tint.g, 1.0f);
    c.Show(*baked.texture);
    EXPECT_TRUE(Red(c.px[50 * 400 + 50]));
}

TEST(Animator, PlaysStatesFiresEventsAndFollowsBools) {
    Runtime rt;
    Object* o = Object::Create("o");
    Object::Create("Star", o);
    auto* anim = o->AddComponent<Animator>();
    AnimClip pop{
        "Pop", 0.5f, false, {{"", AnimTrack::Property::Scale, {{0, 0}, {0.5f, 1}}}}, {{0.25f, "half"}}};
    AnimClip spin{"Spin", 1, true, {{"Star", AnimTrack::Property::Rotation, {{0, 0}, {1, 360}}}}, {}};
    anim->AddState(pop);
    anim->AddState(spin);
    anim->AddTransition({"Pop", "Spin", "isOn", true});
    std::vector<std::string> events;
    anim->onEvent = [&](const std::string& e) { events.push_back(e); };
    anim->Play("Pop");
    for (int i = 0; i < 15; ++i)
        rt.Frame(1.f / 60);
    EXPECT_NEAR(o->rect().localScale.x, 0.5f, 0.02f);
    EXPECT_EQ(events, std::vector<std::string>{"half"});
    anim->SetBool("isOn", true);
    EXPECT_EQ(anim->currentState(), "Spin");
    for (int i = 0; i < 30; ++i)
        rt.Frame(1.f / 60);
    EXPECT_NEAR(o->Find("Star")->rect().localRotation, 180, 2);
}
