/*
 * Checks the views that advertise other apps, on a runtime stepped by hand at 60 frames a second.
 * A test builds a presenter, binds a model, starts or presses something, steps frames and reads
 * the outcome: opened links, log lines, visibility, positions or pixels. One fake player stays
 * unprepared until the test flips its flags, so waiting and failing can be timed; the other is
 * prepared from the start and supplies a red picture whose place on the rendered screen is
 * measured. A player must sit in its presenter before a model is bound with true, because that
 * binding starts the video.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "crosspromotion/BannerVideo.h"
#include "crosspromotion/CrossBanner.h"
#include "crosspromotion/CrossIntersitial.h"
#include "crosspromotion/CrossPromotionViews.h"
#include "crosspromotion/CrossVideo.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/PixmanRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiRender.h"

using namespace NewCrossPromotion;

namespace {
constexpr float kDt = 1.f / 60.f;

// A player the test makes ready when it wants.
struct HeldPlayer : VideoPlayer {
    // The test sets ready and broken from outside through the pointer WithGroup hands back. Play
    // and Pause record into isPlaying, so a video that is hidden but still running can be told
    // from one that was stopped.
    bool ready = false, isPlaying = false, broken = false;
    void Prepare(const std::string&) override {}
    bool prepared() const override { return ready; }
    bool failed() const override { return broken; }
    void Play() override { isPlaying = true; }
    void Pause() override { isPlaying = false; }
    bool playing() const override { return isPlaying; }
    void SetLooping(bool) override {}
    Texture* texture() override { return nullptr; }
};

// One opaque white pixel, the smallest picture that fills a model's image fields where the test
// does not look at the drawing.
CrossSprite Pixel() {
    auto p = std::make_shared<Picture>();
    p->width = p->height = 1;
    p->argb = {0xFFFFFFFFu};
    return p;
}

// Runs whole frames until the given time is covered: 0.2 s is 12 frames. The 1e-4 margin absorbs
// the rounding of the summed float steps, which could otherwise leave t just under the target and
// add a 13th frame.
void Step(Runtime& rt, float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kDt)
        rt.Frame(kDt);
}

// Builds a presenter with a canvas group to show or hide it and a HeldPlayer to wait for. The
// presenter owns the player; the reference argument receives a plain pointer that is valid only
// while the presenter keeps that player.
template <class P> P* WithGroup(HeldPlayer*& player) {
    Object* o = Object::Create("v");
    auto* v = o->AddComponent<P>();
    v->_group = o->AddComponent<CanvasGroup>();
    auto p = std::make_unique<HeldPlayer>();
    player = p.get();
    v->_videoPlayer = std::move(p);
    return v;
}

} // namespace

TEST(CrossPresenters, EachOpensTheStoreLinkOfItsPlatform) {
    for (DevicePlatform platform : {DevicePlatform::Android, DevicePlatform::IPhone}) {
        Runtime rt;
        rt.device.platform = platform;
        // Both hosts are allowed, so the platform alone decides which of the two links is opened.
        rt.device.links.Allow({"and.example", "ios.example"});
        const std::string want =
            platform == DevicePlatform::IPhone ? "https://ios.example/a" : "https://and.example/a";
        auto inter = std::make_shared<InterModel>(
            InterModel{Pixel(), "https://and.example/a", "https://ios.example/a", "A", "FF0000"});
        auto video = std::make_shared<VideoModel>(
            VideoModel{"/v.mp4", "https://and.example/a", "https://ios.example/a", "A", "FF0000"});
        auto bvideo = std::make_shared<BannerVideoModel>(
            BannerVideoModel{"/b.mp4", "https://and.example/a", "https://ios.example/a", {}});
        auto banner = std::make_shared<BannerModel>(
            BannerModel{Pixel(), Pixel(), "https://and.example/a", "https://ios.example/a"});
        HeldPlayer* p1 = nullptr;
        HeldPlayer* p2 = nullptr;
        auto* ci = Object::Create("i")->AddComponent<CrossIntersitial>();
        auto* cv = WithGroup<CrossVideo>(p1);
        auto* bv = WithGroup<BannerVideo>(p2);
        auto* cb = Object::Create("b")->AddComponent<CrossBanner>();
        ci->BindResources(inter, false);
        cv->BindResources(video, false);
        bv->BindResources(bvideo, false);
        cb->BindResources(banner);
        ci->OnPressedInter();
        cv->OnPressedCrossVideo();
        bv->OnPressedBannerVideo();
        cb->OnPressedCrossBanner();
        // Four presses must leave four equal entries: a press that opened nothing, opened twice or
        // took the other platform's link would change the list.
        EXPECT_EQ(rt.device.openedUrls, std::vector<std::string>(4, want));
    }
}

TEST(CrossPresenters, VideoShowsOnlyOncePrepared) {
    Runtime rt;
    LogCapture log;
    // The waits are counted from captured log lines, so logging has to be on.
    Log::SetEnabled(true);
    HeldPlayer* p = nullptr;
    auto* v = WithGroup<CrossVideo>(p);
    // The group is made visible first, so the next check can tell "left as it was" from "hidden".
    v->SetCanavsGroup(true);
    v->StartRoutine(v->PlayVideo(false));
    EXPECT_TRUE(v->IsActive()) << "without a model the video's visibility stays as it was";

    auto model =
        std::make_shared<VideoModel>(VideoModel{"/v.mp4", "https://a/x", "https://b/y", "A", "00FF00"});
    v->BindResources(model, false);
    // StartRoutine runs the routine up to its first wait at once, which is why visibility can be
    // checked here without stepping a frame.
    v->StartRoutine(v->PlayVideo(false));
    EXPECT_FALSE(v->IsActive()) << "still preparing: nothing";
    v->StartRoutine(v->PlayVideo(true));
    Step(rt, 0.35f);
    EXPECT_FALSE(v->IsActive());
    // The wait looks at the player about ten times a second, so 0.35 s gives three or more lines;
    // the bound is a minimum because the exact frame of a look does not matter.
    EXPECT_GE(std::count(log.lines.begin(), log.lines.end(), "IS PREARED: False"), 3);
    // The player becomes ready between two looks. The 0.2 s that follow are longer than one
    // interval, so at least one look falls into them and must both show the video and start it.
    p->ready = true;
    Step(rt, 0.2f);
    EXPECT_TRUE(v->IsActive());
    EXPECT_TRUE(p->isPlaying);
    v->OnPressedCloseButton();
    EXPECT_FALSE(v->IsActive());
    EXPECT_FALSE(p->isPlaying);
    v->StartRoutine(v->PlayVideo(false));
    EXPECT_TRUE(v->IsActive()) << "the player stays prepared: shown again at once";

    HeldPlayer* bp = nullptr;
    auto* b = WithGroup<BannerVideo>(bp);
    // Made visible beforehand, so an alpha of 0 afterwards can only come from PlayVideo. This
    // differs from CrossVideo above, which leaves its visibility alone when it has no model.
    b->SetCanavsGroup(true);
    b->StartRoutine(b->PlayVideo(true));
    EXPECT_FALSE(b->_group->alpha > 0) << "the result view's video hides even without a model";
}

// A video that can never play (its file broke, or there is no player) is told once and the wait ends:
// it once logged "IS PREARED: False" ten times a second for as long as the game ran.
TEST(CrossPresenters, AVideoThatCannotPlayIsToldOnceAndNotWaitedFor) {
    for (bool withPlayer : {true, false}) {
        SCOPED_TRACE(withPlayer ? "a player whose file fails" : "no player");
        Runtime rt;
        LogCapture log;
        Log::SetEnabled(true);
        HeldPlayer* pv = nullptr;
        HeldPlayer* pb = nullptr;
        auto* v = WithGroup<CrossVideo>(pv);
        auto* b = WithGroup<BannerVideo>(pb);
        // Resetting destroys the players, so pv and pb must not be used from here on in this case;
        // the withPlayer test before setting broken keeps to that.
        if (!withPlayer) {
            v->_videoPlayer.reset();
            b->_videoPlayer.reset();
        }
        v->BindResources(
            std::make_shared<VideoModel>(VideoModel{"/v.mp4", "https://a/x", "https://b/y", "A", "00FF00"}),
            true);
        b->BindResources(
            std::make_shared<BannerVideoModel>(BannerVideoModel{"/b.mp4", "https://a/x", "https://b/y", {}}),
            true);
        // The first 0.25 s leave the players merely unprepared, so the failure arrives in the
        // middle of a wait and not before it.
        Step(rt, 0.25f);
        if (withPlayer) pv->broken = pb->broken = true;
        Step(rt, 3.f);
        EXPECT_FALSE(v->IsActive());
        EXPECT_FALSE(b->_group->alpha > 0);
        const auto waits = std::count(log.lines.begin(), log.lines.end(), "IS PREARED: False");
        // At ten looks a second, a wait that went on through the 3 s after the failure would add
        // about 30 lines to a presenter's log, far over the limit of 5. Without a player there is
        // nothing to wait for, hence 0.
        EXPECT_LE(waits, withPlayer ? 5 : 0) << "only while it could still become ready";
        // Two lines, one from each presenter.
        EXPECT_EQ(
            std::count(log.lines.begin(), log.lines.end(), "The promoted video cannot play: it stays hidden"),
            2);
    }
}

TEST(CrossPresenters, PlayButtonPulsesAndBannerIconHops) {
    Runtime rt;
    auto* ci = Object::Create("i")->AddComponent<CrossIntersitial>();
    Image* play = Object::Create("play", ci->object())->AddComponent<Image>();
    ci->playButtonImage = play;
    // The image takes the colour and this reference takes the scaling; both point to the same
    // object, so one button shows both effects.
    ci->_playButtonTrs = Ref<Object>(play->object());
    ci->BindResources(
        std::make_shared<InterModel>(InterModel{Pixel(), "https://a/x", "https://b/y", "A", "3FB37F"}), true);
    // The three channels of 3FB37F differ, so green at 0xB3 = 179, or about 0.702, also shows that
    // channels are not swapped. The tolerance is below one colour step of 1/255.
    EXPECT_NEAR(play->color.g, 0xB3 / 255.f, 1e-3) << "the play button takes the app's colour";
    // Half a pulse is 0.4 s: 24 frames shrink the button to 0.95, the next 24 bring it back to 1.
    Step(rt, 0.4f);
    EXPECT_NEAR(play->object()->rect().localScale.x, 0.95f, 0.01f);
    Step(rt, 0.4f);
    EXPECT_NEAR(play->object()->rect().localScale.x, 1.f, 0.01f);
    ci->OnPressedCloseButton();
    EXPECT_FALSE(ci->object()->activeSelf());

    Object* bo = Object::Create("banner");
    auto* cb = bo->AddComponent<CrossBanner>();
    cb->_appIcon = Object::Create("icon", bo)->AddComponent<RawImage>();
    cb->BindResources(
        std::make_shared<BannerModel>(BannerModel{Pixel(), Pixel(), "https://a/x", "https://b/y"}));
    cb->SetPrePosition();
    EXPECT_EQ(cb->_appIcon->rect().anchoredPosition.x, 92);
    cb->StartRoutine(cb->ShowBanner());
    // Read before any frame has run, so this is the starting place off to the left; 27 frames
    // later the banner has to have slid to 0.
    EXPECT_EQ(bo->rect().anchoredPosition.x, -960);
    Step(rt, 0.45f);
    EXPECT_NEAR(bo->rect().anchoredPosition.x, 0, 0.5f);
    // Over 11.5 s: a hop at once and one 6 s later, each reaching 110, resting at 0 in between.
    int hops = 0;
    float peak = 0;
    bool up = false;
    // About 690 frames: long enough for the hop at 6 s to finish and short enough to end before
    // one at 12 s.
    for (int i = 0; i < int(11.5f / kDt); ++i) {
        rt.Frame(kDt);
        float y = cb->_appIcon->rect().anchoredPosition.y;
        peak = std::max(peak, y);
        // A hop counts once, when y rises past 55, half of its height of 110, and the next can
        // count only after y has dropped below 0.5. The count must come before up is set, or no
        // hop would ever be counted.
        if (!up && y > 55) ++hops;
        if (y > 55) up = true;
        if (y < 0.5f) up = false;
    }
    EXPECT_EQ(hops, 2);
    EXPECT_NEAR(peak, 110, 0.5f);
    EXPECT_NEAR(cb->_appIcon->rect().anchoredPosition.y, 0, 0.5f);
}

namespace {

// A prepared player whose every frame is one plain red picture of the size it was given.
struct RedPicturePlayer : VideoPlayer {
    // Borrowed, not owned: the test creates the texture with its renderer and destroys it there.
    Texture* picture = nullptr;
    bool isPlaying = false;
    void Prepare(const std::string&) override {}
    bool prepared() const override { return true; }
    void Play() override { isPlaying = true; }
    void Pause() override { isPlaying = false; }
    bool playing() const override { return isPlaying; }
    void SetLooping(bool) override {}
    Texture* texture() override { return picture; }
};

// Where the red pixels lie on the screen (output pixels, y down).
Rect RedArea(Renderer& r) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    r.ReadPixels(px, w, h);
    // The bounds start inside out, so the first red pixel sets all four. If x1 is still -1 at the
    // end, no red was found and the result is an empty Rect.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = px[size_t(y) * w + x];
            // Pixels are ARGB with red in bits 16 to 23. An edge pixel blended half with the black
            // background has red near 128 and is left out, so a measured edge can be off by about
            // a pixel.
            if (((c >> 16) & 255) > 200 && ((c >> 8) & 255) < 60 && (c & 255) < 60) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
    // Both ends are inclusive, hence the + 1: red from x = 80 to x = 639 is 560 wide.
    return x1 < 0 ? Rect{} : Rect{float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
}

} // namespace

// The full-screen video's box is 720 x 405 and the result view's 560 x 315 (both 16:9), drawn here at
// scale 1: a video of other proportions is fitted inside, centred, never stretched over it.
TEST(CrossViews, AVideoKeepsItsShapeInsideItsBox) {
    struct Case {
        const char* name;
        int w, h;
        Rect full, result; // where the picture lands in either box
    };
    // The smaller of the two scales wins and the rest is split evenly. Portrait in the 720 x 405
    // box: height 405, width 405 * 9 / 16 = 227.8, x = (720 - 227.8) / 2 = 246.1. The 1000 x 250
    // video: width 720, height 180, y = 377.5 + (405 - 180) / 2 = 490.
    const Case cases[] = {
        {"landscape, the box's own shape", 1280, 720, {0, 377.5f, 720, 405}, {80, 314.5f, 560, 315}},
        {"portrait 9:16", 720, 1280, {246.1f, 377.5f, 227.8f, 405}, {271.4f, 314.5f, 177.2f, 315}},
        {"square", 500, 500, {157.5f, 377.5f, 405, 405}, {202.5f, 314.5f, 315, 315}},
        {"wider than the box", 1000, 250, {0, 490, 720, 180}, {80, 402, 560, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        // The device has the renderer's own size, so layout units equal output pixels and the
        // expected boxes can be compared directly with RedArea.
        rt.device.screenWidth = 720;
        rt.device.screenHeight = 1280;
        PixmanRenderer pixman(720, 1280, 1);
        FontLibrary fonts;
        TextRenderer text(pixman, fonts, 0);
        rt.renderer = &pixman;
        rt.text = &text;
        const std::vector<uint32_t> red(size_t(c.w) * size_t(c.h), 0xFFFF0000u);
        Texture* picture = pixman.CreateTexture(c.w, c.h, red.data());
        // Each presenter gets a player of its own, while both players share the one picture.
        auto play = [&](VideoPresenter& v) {
            auto p = std::make_unique<RedPicturePlayer>();
            p->picture = picture;
            v._videoPlayer = std::move(p);
        };

        CrossViews views = BuildCrossViews(rt);
        play(*views.video);
        views.video->BindResources(
            std::make_shared<VideoModel>(VideoModel{"/v.mp4", "https://a/x", "https://b/y", "A", "000000"}),
            true);
        rt.Frame(kDt);
        ASSERT_TRUE(views.video->IsActive());
        // Cleared to black so that the only red in the buffer comes from this drawing.
        pixman.Clear(Color(0, 0, 0, 1));
        UiRender::DrawAll(rt, pixman);
        Rect got = RedArea(pixman);
        // The 1.5 pixel tolerance covers boxes that start on half pixels, such as y = 377.5, and
        // the blended edges RedArea skips.
        EXPECT_NEAR(got.x, c.full.x, 1.5f);
        EXPECT_NEAR(got.y, c.full.y, 1.5f);
        EXPECT_NEAR(got.w, c.full.w, 1.5f);
        EXPECT_NEAR(got.h, c.full.h, 1.5f);
        // The full-screen video has to go before the second drawing: its red area would merge with
        // the smaller one in RedArea's bounds.
        views.video->OnPressedCloseButton();

        Object* screen = Object::Create("Result");
        screen->AddComponent<CanvasScaler>();
        screen->AddComponent<Canvas>();
        BannerVideo* banner = BuildBannerVideo(rt, screen);
        play(*banner);
        banner->BindResources(
            std::make_shared<BannerVideoModel>(BannerVideoModel{"/b.mp4", "https://a/x", "https://b/y", {}}),
            true);
        rt.Frame(kDt);
        pixman.Clear(Color(0, 0, 0, 1));
        UiRender::DrawAll(rt, pixman);
        got = RedArea(pixman);
        EXPECT_NEAR(got.x, c.result.x, 1.5f);
        EXPECT_NEAR(got.y, c.result.y, 1.5f);
        EXPECT_NEAR(got.w, c.result.w, 1.5f);
        EXPECT_NEAR(got.h, c.result.h, 1.5f);
        // Freed after the last drawing, since both players still hand out this pointer until then.
        pixman.DestroyTexture(picture);
    }
}
