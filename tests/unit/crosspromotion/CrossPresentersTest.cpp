#include <gtest/gtest.h>

#include "LogCapture.h"
#include "crosspromotion/BannerVideo.h"
#include "crosspromotion/CrossBanner.h"
#include "crosspromotion/CrossIntersitial.h"
#include "crosspromotion/CrossVideo.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"

using namespace NewCrossPromotion;

namespace {
constexpr float kDt = 1.f / 60.f;

// A player the test makes ready when it wants.
struct HeldPlayer : VideoPlayer {
    bool ready = false, isPlaying = false;
    void Prepare(const std::string&) override {}
    bool prepared() const override { return ready; }
    void Play() override { isPlaying = true; }
    void Pause() override { isPlaying = false; }
    bool playing() const override { return isPlaying; }
    void SetLooping(bool) override {}
    Texture* texture() override { return nullptr; }
};

CrossSprite Pixel() {
    auto p = std::make_shared<Picture>();
    p->width = p->height = 1;
    p->argb = {0xFFFFFFFFu};
    return p;
}

void Step(Runtime& rt, float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kDt)
        rt.Frame(kDt);
}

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
        EXPECT_EQ(rt.device.openedUrls, std::vector<std::string>(4, want));
    }
}

TEST(CrossPresenters, VideoShowsOnlyOncePrepared) {
    Runtime rt;
    LogCapture log;
    Log::SetEnabled(true);
    HeldPlayer* p = nullptr;
    auto* v = WithGroup<CrossVideo>(p);
    v->SetCanavsGroup(true);
    v->StartRoutine(v->PlayVideo(false));
    EXPECT_TRUE(v->IsActive()) << "without a model the video's visibility stays as it was";

    auto model =
        std::make_shared<VideoModel>(VideoModel{"/v.mp4", "https://a/x", "https://b/y", "A", "00FF00"});
    v->BindResources(model, false);
    v->StartRoutine(v->PlayVideo(false));
    EXPECT_FALSE(v->IsActive()) << "still preparing: nothing";
    v->StartRoutine(v->PlayVideo(true));
    Step(rt, 0.35f);
    EXPECT_FALSE(v->IsActive());
    EXPECT_GE(std::count(log.lines.begin(), log.lines.end(), "IS PREARED: False"), 3);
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
    b->SetCanavsGroup(true);
    b->StartRoutine(b->PlayVideo(true));
    EXPECT_FALSE(b->_group->alpha > 0) << "the result view's video hides even without a model";
}

TEST(CrossPresenters, PlayButtonPulsesAndBannerIconHops) {
    Runtime rt;
    auto* ci = Object::Create("i")->AddComponent<CrossIntersitial>();
    Image* play = Object::Create("play", ci->object())->AddComponent<Image>();
    ci->playButtonImage = play;
    ci->_playButtonTrs = Ref<Object>(play->object());
    ci->BindResources(
        std::make_shared<InterModel>(InterModel{Pixel(), "https://a/x", "https://b/y", "A", "3FB37F"}), true);
    EXPECT_NEAR(play->color.g, 0xB3 / 255.f, 1e-3) << "the play button takes the app's colour";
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
    EXPECT_EQ(bo->rect().anchoredPosition.x, -960);
    Step(rt, 0.45f);
    EXPECT_NEAR(bo->rect().anchoredPosition.x, 0, 0.5f);
    // Over 11.5 s: a hop at once and one 6 s later, each reaching 110, resting at 0 in between.
    int hops = 0;
    float peak = 0;
    bool up = false;
    for (int i = 0; i < int(11.5f / kDt); ++i) {
        rt.Frame(kDt);
        float y = cb->_appIcon->rect().anchoredPosition.y;
        peak = std::max(peak, y);
        if (!up && y > 55) ++hops;
        if (y > 55) up = true;
        if (y < 0.5f) up = false;
    }
    EXPECT_EQ(hops, 2);
    EXPECT_NEAR(peak, 110, 0.5f);
    EXPECT_NEAR(cb->_appIcon->rect().anchoredPosition.y, 0, 0.5f);
}
