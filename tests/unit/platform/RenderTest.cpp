#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/anim/Animator.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/PixmanRenderer.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextRaster.h"
#include "platform/render/TextRenderer.h"
#include "platform/text/ArabicShaper.h"

namespace {
// Draws one texture on a white 400 × 200 output and reads the pixels back.
struct Canvas {
    PixmanRenderer renderer{400, 200};
    FontLibrary fonts;
    TextRenderer text{renderer, fonts, 0};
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

// Word joiners, direction marks and isolates steer wrapping and order but take no room and draw nothing:
// a path glued with joiners measures and looks as without them, and stays on one line.
TEST(TextRenderer, InvisibleControlsTakeNoRoomAndKeepAPathWhole) {
    Canvas c;
    TextStyle st;
    st.pixelSize = 30;
    const std::string plain = "/cloud/folder";
    const std::string glued =
        "\u2066/\u2060c\u2060l\u2060o\u2060u\u2060d\u2060/\u2060f\u2060o\u2060l\u2060d\u2060e\u2060r\u2069";
    EXPECT_EQ(c.text.Measure(glued, st).x, c.text.Measure(plain, st).x);
    Texture* a = c.text.Render(plain, st).texture;
    Texture* b = c.text.Render(glued, st).texture;
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    c.Show(*a);
    const std::vector<uint32_t> plainPx = c.px;
    c.Show(*b);
    EXPECT_EQ(c.px, plainPx) << "nothing of the controls is drawn";
    // In a box a little narrower than "add /cloud/folder", the plain path breaks at its slash; glued, the
    // whole path moves to the next line.
    st.boxWidth = int(c.text.Measure("add /cloud/fol", st).x);
    const float oneLine = c.text.Measure("add", st).y;
    EXPECT_EQ(c.text.Measure("add " + glued, st).x, c.text.Measure("/cloud/folder", st).x);
    EXPECT_GT(c.text.Measure("add " + glued, st).y, oneLine * 1.5f);
}

// Ink of a rendering: the sum of its alpha.
long InkOf(const TextPixels& px) {
    long total = 0;
    for (uint32_t p : px.argb)
        total += p >> 24;
    return total;
}

// The dots below Arabic letters, Thai marks below and stacked above, and Vietnamese stacked diacritics
// come from faces taller than the Latin one that sets the lines: on a text's only line they are drawn
// whole (as much ink as with empty lines around it to hold them), around a box that keeps its size.
TEST(TextRenderer, InkBeyondTheLinesIsDrawnNotCut) {
    FontLibrary fonts;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"Arabic fi", ArabicShaper::Shape("في", ArabicShaper::Mode::Plain)},
        {"Arabic next", ArabicShaper::Shape("التالي", ArabicShaper::Mode::Plain)},
        {"Arabic cloud", ArabicShaper::Shape("الحفظ السحابي", ArabicShaper::Mode::Plain)},
        {"Arabic tap anywhere", ArabicShaper::Shape("اضغط في أي مكان", ArabicShaper::Mode::Plain)},
        {"Thai marks below and stacked above", "ปู่ ฎุ ญู ป่ั้"},
        {"Vietnamese stacked diacritics", "Ễ Ệ Ằ Ẫ ỗ"},
    };
    for (const auto& c : cases)
        for (int px : {30, 48}) {
            TextStyle st;
            st.pixelSize = px;
            st.boxWidth = 2000;
            const std::string what = std::string(c.name) + " at " + std::to_string(px);
            const TextPixels alone = RenderText(fonts, c.text, st);
            const TextPixels roomy = RenderText(fonts, " \n" + c.text + "\n ", st);
            ASSERT_FALSE(alone.argb.empty()) << what;
            EXPECT_NEAR(InkOf(alone), InkOf(roomy), InkOf(roomy) * 0.002) << what << ": cut off";
            // The box the text is placed by is still its lines' (a one-line text sits where it did).
            const std::optional<TextLayout> layout = LayOutText(fonts, c.text, st);
            ASSERT_TRUE(layout) << what;
            EXPECT_EQ(alone.height - alone.marginTop - alone.marginBottom, layout->boxHeight) << what;
        }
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

// Over its budget the cache lets the least recently used rasters go, never one the frame drew;
// one asked for again is made again, pixel for pixel what it was.
TEST(SpriteCache, OverItsBudgetEvictsTheOldestAndMakesThemAgainTheSame) {
    Canvas c;
    SpriteCache sprites(c.renderer, BV_SOURCE_DIR "/content", 2);
    constexpr int kSize = 64;
    constexpr size_t kRaster = size_t(kSize) * kSize * 4;
    sprites.budgetBytes = 3 * kRaster;
    const std::vector<std::string> ids = {"art/block.svg",   "shape:shadow:0.2:0.05", "shape:circle",
                                          "shape:rrect:0.3", "art/logo_English.svg",  "art/background.svg"};
    auto pixels = [&](Texture* t) {
        c.Show(*t);
        return c.px;
    };
    // One raster a frame: the budget holds after each, and what was drawn first goes first.
    std::vector<std::vector<uint32_t>> first;
    for (const std::string& id : ids) {
        sprites.NextFrame();
        Texture* t = sprites.Get(id, kSize, kSize, Color(1, 0.5f, 0.25f, 1));
        ASSERT_NE(t, nullptr) << id;
        first.push_back(pixels(t));
        EXPECT_LE(sprites.bytes(), sprites.budgetBytes) << "after " << id;
    }
    EXPECT_EQ(sprites.bytes(), 3 * kRaster) << "only as much goes as the budget needs";
    // Every one asked for again (the evicted ones made anew) is what it was.
    for (size_t i = 0; i < ids.size(); ++i) {
        sprites.NextFrame();
        Texture* t = sprites.Get(ids[i], kSize, kSize, Color(1, 0.5f, 0.25f, 1));
        ASSERT_NE(t, nullptr) << ids[i];
        EXPECT_EQ(pixels(t), first[i]) << ids[i] << " came back different";
        EXPECT_LE(sprites.bytes(), sprites.budgetBytes);
    }
    // A frame that needs more than the budget keeps all of its own, each still drawable...
    sprites.NextFrame();
    std::vector<Texture*> frame;
    for (const std::string& id : ids)
        frame.push_back(sprites.Get(id, kSize, kSize));
    EXPECT_EQ(sprites.bytes(), ids.size() * kRaster);
    for (size_t i = 0; i < ids.size(); ++i) {
        ASSERT_NE(frame[i], nullptr);
        EXPECT_EQ(sprites.Get(ids[i], kSize, kSize), frame[i]) << ids[i] << " was dropped mid-frame";
    }
    // ...and once a later frame has taken in a raster, the budget holds again.
    sprites.NextFrame();
    ASSERT_NE(sprites.Get("shape:circle", kSize / 2, kSize / 2), nullptr);
    EXPECT_LE(sprites.bytes(), sprites.budgetBytes);
    EXPECT_NE(sprites.Draw("shape:circle", kSize / 2, kSize / 2).texture, nullptr);
}

// Frames that wait for their rasters (tests, pictures) draw the same on any budget: a stand-in
// that was evicted is made again rather than another one chosen.
TEST(SpriteCache, WaitingFramesDrawTheSameWhateverTheBudget) {
    Canvas c;
    SpriteCache roomy(c.renderer, BV_SOURCE_DIR "/content", 2),
        tight(c.renderer, BV_SOURCE_DIR "/content", 2);
    tight.budgetBytes = 0; // only the current frame's rasters stay
    struct Ask {
        std::string id;
        int size;
        Color colour;
    };
    // A grow-in tween and a colour fade, held, then played again from the start.
    std::vector<std::vector<Ask>> frames;
    for (int round = 0; round < 2; ++round) {
        for (int size = 40; size <= 100; size += 6)
            frames.push_back({{"shape:rrect:0.2", size, Color(1, 0.1f * (size / 10), 0, 1)},
                              {"art/block.svg", 2 * size, Color::White()}});
        for (int hold = 0; hold < 4; ++hold)
            frames.push_back(
                {{"shape:rrect:0.2", 100, Color(1, 1, 0, 1)}, {"art/block.svg", 200, Color::White()}});
    }
    auto picture = [&](const SpriteDraw& d) {
        c.renderer.Clear(Color::White());
        c.renderer.DrawTexture(*d.texture, Rect{0, 0, 200, 200}, d.tint, 0, nullptr);
        c.renderer.ReadPixels(c.px, c.w, c.h);
        return c.px;
    };
    for (size_t f = 0; f < frames.size(); ++f) {
        roomy.NextFrame();
        tight.NextFrame();
        for (const Ask& a : frames[f]) {
            const SpriteDraw want = roomy.Draw(a.id, a.size, a.size, a.colour);
            const SpriteDraw got = tight.Draw(a.id, a.size, a.size, a.colour);
            ASSERT_TRUE(want && got) << a.id << " in frame " << f;
            EXPECT_EQ(got.texture->width, want.texture->width) << a.id << " in frame " << f;
            EXPECT_EQ(got.tint, want.tint) << a.id << " in frame " << f;
            EXPECT_EQ(picture(got), picture(want)) << a.id << " in frame " << f;
        }
    }
    EXPECT_EQ(tight.bytes(), size_t(200 * 200 + 100 * 100) * 4) << "only the last frame's rasters stayed";
    EXPECT_GT(roomy.bytes(), tight.bytes());
}

namespace {
// A scene of every kind of drawing: fills, exact, stretched, rotated, tinted and faded copies, a
// stretched piece, under a clip and not.
void DrawScene(Renderer& r) {
    std::vector<uint32_t> px(64 * 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            px[size_t(y) * 64 + x] =
                (uint32_t(40 + 3 * y) << 24) | (uint32_t(4 * x) << 16) | (uint32_t(5 * y) << 8) | 200;
    Texture* t = r.CreateTexture(64, 48, px.data());
    ASSERT_NE(t, nullptr);
    r.SetClip(std::nullopt);
    r.Clear(Color::RGBA8(250, 240, 230));
    r.FillRect({10, 10, 200, 120}, Color(0.1f, 0.5f, 0.9f, 0.6f));
    r.DrawTexture(*t, {20, 30, 64, 48}, Color::White());
    r.DrawTexture(*t, {90.5f, 25.25f, 150, 97}, Color(1, 1, 1, 0.7f));
    r.DrawTexture(*t, {150, 60, 90, 70}, Color(1, 0.3f, 0.2f, 0.9f), 25);
    const Rect piece{10, 10, 2, 20};
    r.DrawTexture(*t, {250, 20, 40, 150}, Color::White(), 0, &piece);
    r.SetClip(Rect{100, 100, 120, 60});
    r.DrawTexture(*t, {80, 80, 200, 120}, Color(0.5f, 1, 0.5f, 1), -40);
    r.FillRect({0, 140, 400, 60}, Color(1, 0, 0, 1));
    r.SetClip(std::nullopt);
    r.DestroyTexture(t); // still recorded: the drawing keeps what it needs
}

TEST(PixmanRenderer, BandsOnSeveralThreadsDrawWhatOneThreadDraws) {
    PixmanRenderer one(300, 200, 1), many(300, 200, 6);
    DrawScene(one);
    DrawScene(many);
    std::vector<uint32_t> a, b;
    int w, h;
    ASSERT_TRUE(one.ReadPixels(a, w, h));
    ASSERT_TRUE(many.ReadPixels(b, w, h));
    ASSERT_EQ(a.size(), b.size());
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i)
        differ += a[i] != b[i];
    EXPECT_EQ(differ, 0u) << "the bands meet exactly";
    auto at = [&](int x, int y) { return a[size_t(y) * w + x]; };
    EXPECT_EQ(at(5, 5), 0xFFFAF0E6u) << "the clear, untouched";
    EXPECT_EQ(at(205, 180), 0xFFFAF0E6u) << "the clipped fill stays inside its clip";
    EXPECT_EQ(at(150, 150), 0xFFFF0000u) << "inside the clip it is drawn";
}

// A tinted texture is drawn from a copy kept while frames keep drawing it: the copy follows the
// texture's pixels when they change, and one made in bands on several threads is the one made whole.
TEST(PixmanRenderer, TintedCopiesFollowTheTextureAndMeetAcrossBands) {
    const int n = 320; // large enough to be tinted in bands
    std::vector<uint32_t> ramp(size_t(n) * n), green(size_t(n) * n, 0xFF00FF00u);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            ramp[size_t(y) * n + x] = uint32_t(0x80 + (x + y) % 128) << 24 | uint32_t(x % 256) << 16 |
                                      uint32_t(y % 256) << 8 | 0x40;
    const Color tint(1, 0.5f, 0.25f, 0.8f);
    auto frames = [&](unsigned threads) {
        PixmanRenderer r(n, n, threads);
        Texture* t = r.CreateTexture(n, n, ramp.data());
        std::vector<std::vector<uint32_t>> shown;
        for (int frame = 0; frame < 4; ++frame) {
            if (frame == 2) r.UpdateTexture(*t, green.data());
            r.Clear(Color(0, 0, 0, 1));
            r.DrawTexture(*t, Rect{0, 0, float(n), float(n)}, tint, 0, nullptr);
            r.Present();
            int w, h;
            shown.emplace_back();
            EXPECT_TRUE(r.ReadPixels(shown.back(), w, h));
        }
        r.DestroyTexture(t);
        return shown;
    };
    const auto one = frames(1), many = frames(6);
    EXPECT_EQ(one, many) << "the bands meet exactly";
    EXPECT_EQ(one[1], one[0]) << "the same tint draws the same again";
    EXPECT_EQ(one[2][0], 0xFF006600u) << "the new pixels, tinted (green × 0.5, at 0.8 over black)";
    EXPECT_EQ(one[3], one[2]);
}

TEST(NinePieces, ALargeRoundedRectangleFromASmallRasterLooksLikeTheWholeOne) {
    PixmanRenderer pixman(260, 160, 4);
    Renderer& r = pixman;
    SpriteCache sprites(r, BV_SOURCE_DIR "/content");
    // 200 × 120 with a 20-pixel corner: whole, and as nine pieces of a 44-pixel raster.
    const Rect box{30, 20, 200, 120};
    Texture* whole = sprites.Get("shape:rrect:0.167", 200, 120);
    Texture* small = sprites.Get("shape:rrect:0.455", 44, 44);
    ASSERT_TRUE(whole && small);
    std::vector<uint32_t> a, b;
    int w, h;
    r.Clear(Color::Black());
    r.DrawTexture(*whole, box, Color::White());
    ASSERT_TRUE(r.ReadPixels(a, w, h));
    r.Clear(Color::Black());
    DrawNinePieces(r, *small, 44, 21, box, Color::White(), Color::White());
    ASSERT_TRUE(r.ReadPixels(b, w, h));
    int worst = 0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(int(a[i] & 255) - int(b[i] & 255)));
    EXPECT_LE(worst, 40) << "no seam and no corner out of place, only antialiasing differs";
}

TEST(SpriteCache, AFrameOnABudgetDrawsWhatIsReadyAndTheRestFollows) {
    Canvas c;
    SpriteCache sprites(c.renderer, BV_SOURCE_DIR "/content");
    sprites.waitBudgetMs = 0;
    const std::vector<std::pair<std::string, int>> wanted = {{"art/background.svg", 540},
                                                             {"art/block.svg", 120},
                                                             {"shape:circle", 90},
                                                             {"art/logo_English.svg", 300}};
    // Asked for together, made side by side; each frame draws what is ready and never waits.
    bool all = false;
    for (int frame = 0; frame < 2000 && !all; ++frame) {
        sprites.NextFrame();
        for (auto& [id, size] : wanted)
            sprites.Prefetch(id, size, size);
        all = true;
        for (auto& [id, size] : wanted) {
            SpriteDraw d = sprites.Draw(id, size, size);
            all = all && d && d.texture->width == size;
        }
        if (!all) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(all) << "every raster arrives";
    EXPECT_FALSE(sprites.Draw("art/no-such-file.svg", 10, 10));
    EXPECT_TRUE(sprites.Unreadable("art/no-such-file.svg"))
        << "an unreadable sprite is told apart from a late one";
}

// Without a budget (tests, pictures) a frame draws what it would on a machine whose rasters are
// made at once: nothing the frame asked for stands in for another because its workers were slow.
TEST(SpriteCache, WithoutABudgetAFrameDoesNotDependOnHowFastRastersAreMade) {
    Canvas c;
    const std::string id = "shape:shadow:0.2:0.05"; // blurred: the large one takes a while
    {
        // One worker: the small raster is made first, then the large one.
        SpriteCache sprites(c.renderer, BV_SOURCE_DIR "/content", 1);
        sprites.NextFrame();
        sprites.Prefetch(id, 600, 600);
        sprites.Prefetch(id, 1200, 1200);
        SpriteDraw small = sprites.Draw(id, 600, 600);
        SpriteDraw large = sprites.Draw(id, 1200, 1200);
        ASSERT_TRUE(small && large);
        EXPECT_EQ(small.texture->width, 600);
        EXPECT_EQ(large.texture->width, 1200) << "the small raster stood in for one asked for with it";
    }
    {
        // Asked for by a frame that drew nothing of it (hidden meanwhile): in by the next frame,
        // standing in for a size near it.
        SpriteCache sprites(c.renderer, BV_SOURCE_DIR "/content", 1);
        sprites.NextFrame();
        sprites.Prefetch(id, 1200, 1200);
        sprites.NextFrame();
        SpriteDraw near = sprites.Draw(id, 1100, 1100);
        ASSERT_TRUE(near);
        EXPECT_EQ(near.texture->width, 1200);
    }
}

TEST(TextRenderer, TextsRenderedAheadMatchTheOnesRenderedInPlace) {
    PixmanRenderer pixman(400, 200, 1);
    Renderer& r = pixman;
    FontLibrary fonts;
    TextRenderer ahead(r, fonts, 2), inPlace(r, fonts, 0);
    const std::vector<std::string> texts = {"Next Level", "다음 레벨", "次のレベル",
                                            "<color=#FF0000FF>Hi</color> there"};
    TextStyle st;
    st.pixelSize = 36;
    st.boxWidth = 300;
    // The threads open fonts of their own first; texts go ahead once they have.
    for (int frame = 0; frame < 2000 && ahead.renderedAhead() < texts.size(); ++frame) {
        ahead.NextFrame();
        for (const std::string& t : texts)
            ahead.Prefetch(t, st);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(ahead.renderedAhead(), texts.size());
    for (const std::string& t : texts) {
        TextImage a = ahead.Render(t, st), b = inPlace.Render(t, st);
        ASSERT_TRUE(a.texture && b.texture) << t;
        EXPECT_EQ(a.width, b.width) << t;
        EXPECT_EQ(a.height, b.height) << t;
        std::vector<uint32_t> pa, pb;
        int w, h;
        r.Clear(Color::White());
        r.DrawTexture(*a.texture, {0, 0, float(a.width), float(a.height)}, Color::White());
        r.ReadPixels(pa, w, h);
        r.Clear(Color::White());
        r.DrawTexture(*b.texture, {0, 0, float(b.width), float(b.height)}, Color::White());
        r.ReadPixels(pb, w, h);
        EXPECT_EQ(pa, pb) << t << ": the same pixels from either thread";
    }
}
} // namespace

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
