#include <gtest/gtest.h>

#include "CrossCatalogue.h"
#include "InGame.h"
#include "crosspromotion/BannerVideo.h"
#include "crosspromotion/CrossIntersitial.h"
#include "crosspromotion/CrossVideo.h"
#include "crosspromotion/NewCrossPromotionManager.h"
#include "platform/render/Renderer.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/FfmpegVideoPlayer.h"
#include "platform/ui/Canvas.h"

// The whole game against a real catalogue on loopback: the picture and the video on the first
// visit of the stage select, the back key closing them in order, the video on the result view.
using namespace NewCrossPromotion;

namespace {

constexpr const char* kUs = "/default/new-kvcrosspromotion-us/";

struct Catalogue {
    TempDir dir;
    loopback::Nginx nginx{dir.path + "/srv"};
    Catalogue() {
        nginx.Put(std::string(kUs) + "app_list/Brimvale/promote_list.txt",
                  "-video\nSky Letters\n-inter\nBrimvale\nWord Garden\n-banner_video\nSky Letters");
        catalogue::App inter;
        inter.content = catalogue::Png(dir.path, 600, 900, 0xFF5B8DEF, 0xFF7BE0C3);
        catalogue::PutApp(nginx, kUs, "inter", "Word Garden", inter, "content.png");
        catalogue::App video;
        video.name = "Sky Letters";
        video.colour = "3FB37F";
        video.content = catalogue::Mp4(dir.path, "testsrc2", 320, 180, 3);
        catalogue::PutApp(nginx, kUs, "video", "Sky Letters", video, "content.mp4");
        catalogue::PutApp(nginx, kUs, "banner_video", "Sky Letters", video, "content.mp4");
    }
};

// The game's boot with the real web client, players and endpoints in place of the fakes.
struct RealServices {
    const Catalogue& cat;
    std::unique_ptr<CurlHttpClient> http;
    std::unique_ptr<FfmpegVideoPlayers> videos;
    Settings settings;
    void operator()(Runtime& rt) {
        BootGame(rt);
        http = std::make_unique<CurlHttpClient>(rt.work, cat.nginx.caFile);
        videos = std::make_unique<FfmpegVideoPlayers>(*rt.renderer);
        nlohmann::json root = rt.services.Get<Settings>().Root();
        root["endpoints"]["crossPromotion"] =
            catalogue::EndpointsAt(cat.nginx).Root()["endpoints"]["crossPromotion"];
        settings = Settings::FromJson(root);
        rt.services.Provide<HttpClient>(*http);
        rt.services.Provide<VideoPlayers>(*videos);
        rt.services.Provide<Settings>(settings);
    }
};

// Steps frames, letting the workers finish first, until `done` (false after many frames).
bool StepWithNetwork(HeadlessHost& host, const std::function<bool()>& done, int frames = 900) {
    for (int i = 0; i < frames && !done(); ++i) {
        host.runtime().work.WaitIdle();
        host.Step();
    }
    return done();
}

} // namespace

TEST(CrossPromotion, FirstVisitShowsPictureThenVideoAndTheResultViewPlaysItsVideo) {
    Catalogue cat;
    RealServices services{cat, nullptr, nullptr, {}};
    InGame g("en-US", "", 1080, 1920, [&](Runtime& rt) { services(rt); });
    auto* m = NewCrossPromotionManager::Instance();
    ASSERT_TRUE(StepWithNetwork(*g.host, [&] { return m->IsDownDone(); }));
    ASSERT_TRUE(StepWithNetwork(*g.host, [&] {
        auto* i = g.rt().FindComponent<CrossIntersitial>();
        return i && i->object()->activeSelf();
    }));
    auto* inter = g.rt().FindComponent<CrossIntersitial>();
    auto* video = g.rt().FindComponent<CrossVideo>();
    ASSERT_TRUE(video);
    EXPECT_EQ(m->crossIntersitial(), inter);
    EXPECT_EQ(m->crossVideo(), video);
    g.host->StepSeconds(0.5f);
    g.Picture("cross_picture");

    // The picture opens its store page; the back key closes it, then the video.
    g.host->Tap(g.rt().FindObject("CrossInterContent"));
    g.host->Step(2);
    ASSERT_FALSE(g.rt().device.openedUrls.empty());
    EXPECT_EQ(g.rt().device.openedUrls.back(), "https://play.example.com/wordgarden");
    g.host->PressBack();
    g.host->Step(2);
    EXPECT_FALSE(inter->object()->activeSelf());
    EXPECT_TRUE(video->IsActive());
    g.host->StepSeconds(1.2f);
    g.Picture("cross_video");
    g.host->PressBack();
    g.host->Step(2);
    EXPECT_FALSE(video->IsActive());
    EXPECT_TRUE(g.Popups().empty());

    g.Open({0, 0});
    ASSERT_TRUE(g.Clear());
    ASSERT_TRUE(StepWithNetwork(*g.host, [&] {
        auto* b = g.rt().FindComponent<BannerVideo>();
        return b && b->_group && b->_group->alpha > 0;
    }));
    g.host->StepSeconds(1.f);
    g.Picture("cross_result_banner");
    EXPECT_EQ(m->bannerVideo(), g.rt().FindComponent<BannerVideo>());
}
