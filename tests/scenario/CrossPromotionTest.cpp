#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "CrossCatalogue.h"
#include "InGame.h"
#include "LogCapture.h"
#include "ScreenPicture.h"
#include "app/AutoPlayer.h"
#include "crosspromotion/BannerVideo.h"
#include "crosspromotion/CrossIntersitial.h"
#include "crosspromotion/CrossVideo.h"
#include "crosspromotion/NewCrossPromotionManager.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/render/Renderer.h"
#include "platform/services/CurlHttpClient.h"
#include "platform/services/FfmpegVideoPlayer.h"
#include "platform/services/FolderCloudStore.h"
#include "platform/services/NoAccountCloudStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayerStack.h"

// The whole game against a real catalogue on loopback: the picture and the video on the first
// visit of the stage select, the back key closing them in order, the video on the result view.
using namespace NewCrossPromotion;

namespace {

constexpr const char* kUs = "/default/new-kvcrosspromotion-us/";

struct Catalogue {
    TempDir dir;
    loopback::Nginx nginx{dir.path + "/srv"};
    // `links`: the promoted apps' two store links (app_link.txt); the promoted video is `videoW` x `videoH`.
    explicit Catalogue(const std::string& links = catalogue::App().links, int videoW = 320,
                       int videoH = 180) {
        nginx.Put(std::string(kUs) + "app_list/Brimvale/promote_list.txt",
                  "-video\nSky Letters\n-inter\nBrimvale\nWord Garden\n-banner_video\nSky Letters");
        catalogue::App inter;
        inter.content = catalogue::Png(dir.path, 600, 900, 0xFF5B8DEF, 0xFF7BE0C3);
        inter.links = links;
        catalogue::PutApp(nginx, kUs, "inter", "Word Garden", inter, "content.png");
        catalogue::App video;
        video.name = "Sky Letters";
        video.colour = "3FB37F";
        video.links = links;
        video.content = catalogue::Mp4(dir.path, "testsrc2", videoW, videoH, 3);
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
        videos = std::make_unique<FfmpegVideoPlayers>(*rt.renderer, rt.work);
        nlohmann::json root = rt.services.Get<Settings>().Root();
        root["endpoints"]["crossPromotion"] =
            catalogue::EndpointsAt(cat.nginx).Root()["endpoints"]["crossPromotion"];
        settings = Settings::FromJson(root);
        rt.services.Provide<HttpClient>(*http);
        rt.services.Provide<VideoPlayers>(*videos);
        rt.services.Provide<Settings>(settings);
    }
};

} // namespace

// The game on the test catalogue, at the stage select once the picture shows over the video; its
// frames wait for the workers, so the same video frames show every run.
struct CrossGame {
    Catalogue cat;
    RealServices services{cat, nullptr, nullptr, {}};
    InGame g;
    NewCrossPromotionManager* m = &GameContext::Of(g.rt()).Get<NewCrossPromotionManager>();
    explicit CrossGame(int videoW = 320, int videoH = 180, const std::string& locale = "en-US", int w = 1080,
                       int h = 1920)
        : cat(catalogue::App().links, videoW, videoH),
          g(locale, "", w, h, [this](Runtime& rt) { services(rt); }) {
        g.host->WaitForWorkEachFrame(true);
        EXPECT_TRUE(g.host->StepUntil([&] { return m->IsDownDone(); }, 15));
        EXPECT_TRUE(g.host->StepUntil(
            [&] {
                auto* i = g.rt().FindComponent<CrossIntersitial>();
                auto* v = g.rt().FindComponent<CrossVideo>();
                return i && i->object()->activeSelf() && v && v->IsActive();
            },
            15));
    }
};

TEST(CrossPromotion, FirstVisitShowsPictureThenVideoAndTheResultViewPlaysItsVideo) {
    CrossGame game;
    InGame& g = game.g;
    auto* m = game.m;
    auto* inter = g.rt().FindComponent<CrossIntersitial>();
    auto* video = g.rt().FindComponent<CrossVideo>();
    ASSERT_TRUE(video);
    EXPECT_EQ(m->crossIntersitial(), inter);
    EXPECT_EQ(m->crossVideo(), video);
    g.host->StepSeconds(0.5f);
    g.Picture("cross_picture");
    // What covers the stage select, as the back key and the autoplay see it.
    EXPECT_EQ(g.rt().layers->TopOverlay(), inter->object());

    // The picture opens its store page; the back key closes it, then the video.
    g.host->Tap(g.rt().FindObject("CrossInterContent"));
    g.host->Step(2);
    ASSERT_FALSE(g.rt().device.openedUrls.empty());
    EXPECT_EQ(g.rt().device.openedUrls.back(), "https://play.example.com/wordgarden");
    g.host->PressBack();
    g.host->Step(2);
    EXPECT_FALSE(inter->object()->activeSelf());
    EXPECT_TRUE(video->IsActive());
    EXPECT_EQ(g.rt().layers->TopOverlay(), video->object());
    g.host->StepSeconds(1.2f);
    g.Picture("cross_video");
    g.host->PressBack();
    g.host->Step(2);
    EXPECT_FALSE(video->IsActive());
    EXPECT_TRUE(g.Popups().empty());
    EXPECT_EQ(g.rt().layers->TopOverlay(), nullptr) << "closed views cover nothing";

    g.Open({0, 0});
    ASSERT_TRUE(g.Clear());
    ASSERT_TRUE(g.host->StepUntil([&] {
        auto* b = g.rt().FindComponent<BannerVideo>();
        return b && b->_group && b->_group->alpha > 0;
    }));
    g.host->StepSeconds(1.f);
    g.Picture("cross_result_banner");
    EXPECT_EQ(m->bannerVideo(), g.rt().FindComponent<BannerVideo>());
}

// The autoplay from a first start gets past the picture and the video over the stage select (the
// back key closes them as it does a player's) and plays on through the result's video.
TEST(CrossPromotion, AutoplayGetsPastThePictureAndTheVideo) {
    Catalogue cat;
    RealServices services{cat, nullptr, nullptr, {}};
    const int levels = 3;
    bool shown = false;
    TempDir data;
    auto host = StartPhone("en-US", data.path, 1080, 1920, 0, [&](Runtime& rt) {
        services(rt);
        StartAutoplay(rt, levels, false);
    });
    // The catalogue is in before the stage select first shows, as on a quick network.
    host->WaitForWorkEachFrame(true);
    Runtime& rt = host->runtime();
    while (!rt.quitRequested && rt.time.time < 600) {
        host->Step();
        if (auto* i = rt.FindComponent<CrossIntersitial>(); i && i->object()->activeSelf()) shown = true;
    }
    EXPECT_TRUE(shown) << "the picture came up";
    EXPECT_TRUE(rt.quitRequested);
    EXPECT_EQ(rt.exitCode, 0);
    EXPECT_EQ(GameContext::Of(rt).store.GetLastStageLevel(), (StageLevel{0, levels}));
}

// The order of the back key with popups open under the full-screen views: the setting tutorial,
// then the picture, the video, and only then any other popup.
TEST(CrossPromotion, BackKeyClosesTheSettingTutorialThenPictureThenVideoThenOtherPopups) {
    CrossGame game;
    InGame& g = game.g;
    auto* inter = g.rt().FindComponent<CrossIntersitial>();
    auto* video = g.rt().FindComponent<CrossVideo>();
    ASSERT_TRUE(inter && video);
    PopupManager* popups = &GameContext::Of(g.rt()).popups;
    popups->ShowPopup(PopupType::ShopPopup);
    popups->ShowPopup(PopupType::SettingTuto);
    g.host->StepSeconds(0.5f);
    g.Picture("cross_setting_tutorial");

    struct Expect {
        bool tutorial, picture, video, shop;
    };
    const Expect after[] = {
        {false, true, true, true},
        {false, false, true, true},
        {false, false, false, true},
        {false, false, false, false},
    };
    for (size_t press = 0; press < std::size(after); ++press) {
        g.host->PressBack();
        g.host->Step(2);
        const auto& stack = g.Popups();
        auto open = [&](PopupType t) { return std::find(stack.begin(), stack.end(), t) != stack.end(); };
        SCOPED_TRACE("after back press " + std::to_string(press + 1));
        EXPECT_EQ(open(PopupType::SettingTuto), after[press].tutorial);
        EXPECT_EQ(inter->object()->activeSelf(), after[press].picture);
        EXPECT_EQ(video->IsActive(), after[press].video);
        EXPECT_EQ(open(PopupType::ShopPopup), after[press].shop);
    }
    EXPECT_EQ(g.Screen(), "SelectStage") << "the screen's own back action waits for a further press";
}

// A link someone planted beside the video (at the temp name the download once used) is never followed:
// the file it points to keeps its bytes and the video lands in the data folder.
TEST(CrossPromotion, ADownloadedVideoNeverWritesThroughAPlantedLink) {
    TempDir data, outside;
    const std::string victim = outside.path + "/victim";
    std::ofstream(victim) << "not the game's";
    ASSERT_EQ(::symlink(victim.c_str(), (data.path + "/crossVideo.mp4.tmp").c_str()), 0);
    Catalogue cat;
    RealServices services{cat, nullptr, nullptr, {}};
    InGame g{"en-US", data.path, 1080, 1920, [&](Runtime& rt) { services(rt); }};
    g.host->WaitForWorkEachFrame(true);
    ASSERT_TRUE(g.host->StepUntil(
        [&] { return GameContext::Of(g.rt()).Get<NewCrossPromotionManager>().IsDownDone(); }, 15));
    std::ifstream in(victim);
    const std::string there(std::istreambuf_iterator<char>(in), {});
    EXPECT_TRUE(there == "not the game's") << there.size() << " bytes there now";
    std::ifstream video(data.path + "/crossVideo.mp4", std::ios::binary);
    std::string head(12, '\0');
    video.read(head.data(), 12);
    EXPECT_EQ(head.substr(4, 4), "ftyp");
}

namespace {

// A player's settings naming the catalogue on loopback and, unless empty, the authority to trust.
std::string SettingsFor(const Catalogue& cat, const std::string& caFile) {
    nlohmann::json root;
    root["endpoints"] = catalogue::EndpointsAt(cat.nginx).Root()["endpoints"];
    if (!caFile.empty()) root["endpoints"]["caFile"] = caFile;
    return root.dump();
}

// The environment's trust variables set for one test, put back after it.
struct TrustEnvironment {
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    explicit TrustEnvironment(const std::vector<std::pair<std::string, std::string>>& set) {
        for (const char* name : {"CURL_CA_BUNDLE", "SSL_CERT_FILE"}) {
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
        for (const auto& [name, value] : set)
            setenv(name.c_str(), value.c_str(), 1);
    }
    ~TrustEnvironment() {
        for (const auto& [name, value] : saved)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }
};

// The game as `brimvale --headless --real-services` runs it, with nothing of the test's wired in:
// whatever it downloads and plays comes through the settings and the host's own real services.
struct RealHeadlessGame {
    TempDir data;
    PlayerSettings player;
    std::unique_ptr<HeadlessHost> host;
    RealHeadlessGame(const Catalogue& cat, const std::string& caFile) : player(SettingsFor(cat, caFile)) {
        HostOptions o = PhoneOptions("en-US", data.path);
        std::string error;
        const auto parsed = HostOptions::Parse({"--headless", "--real-services"}, error);
        o.realServices = parsed && parsed->realServices;
        host = std::make_unique<HeadlessHost>(o, BootGame);
        host->WaitForWorkEachFrame(true);
    }
    Runtime& rt() { return host->runtime(); }
    NewCrossPromotionManager& Manager() { return GameContext::Of(rt()).Get<NewCrossPromotionManager>(); }
    bool PictureShown() {
        auto* i = rt().FindComponent<CrossIntersitial>();
        return i && i->object()->activeSelf();
    }
    bool VideoShown() {
        auto* v = rt().FindComponent<CrossVideo>();
        return v && v->IsActive();
    }
};

} // namespace

// With --real-services the headless game's own curl, ffmpeg and settings' cloud are in use: it
// downloads the catalogue from the server its settings name and shows the picture and the video.
TEST(CrossPromotion, RealServicesHeadlessDownloadsTheCatalogueAndShowsIt) {
    Catalogue cat;
    TrustEnvironment env({});
    RealHeadlessGame game(cat, cat.nginx.caFile);
    Runtime& rt = game.rt();
    EXPECT_NE(dynamic_cast<CurlHttpClient*>(&rt.services.Get<HttpClient>()), nullptr);
    EXPECT_NE(dynamic_cast<FfmpegVideoPlayers*>(&rt.services.Get<VideoPlayers>()), nullptr);
    EXPECT_NE(dynamic_cast<NoAccountCloudStore*>(&rt.services.Get<CloudKeyValueStore>()), nullptr)
        << "the cloud the settings name (none here), not the scriptable one";
    ASSERT_TRUE(game.host->StepUntil([&] { return game.Manager().IsDownDone(); }, 15));
    ASSERT_TRUE(game.host->StepUntil([&] { return game.PictureShown() && game.VideoShown(); }, 15));
    ASSERT_TRUE(game.Manager().CurInterModel() && game.Manager().CurInterModel()->content);
    EXPECT_EQ(game.Manager().CurInterModel()->content->width, 600);
    ASSERT_TRUE(game.Manager().CurVideoModel());
    EXPECT_EQ(game.Manager().CurVideoModel()->appName.value_or(""), "Sky Letters");
    // The video plays: its frames reach the surface.
    auto* video = rt.FindComponent<CrossVideo>();
    ASSERT_TRUE(video && video->_videoPlayer);
    EXPECT_TRUE(game.host->StepUntil([&] { return video->_videoPlayer->playing(); }, 5));
    if (const char* dir = std::getenv("BV_SCREENSHOT_DIR"); dir && *dir) {
        game.host->PressBack(); // the picture closes: the video under it
        game.host->StepSeconds(1);
        game.host->Screenshot(std::string(dir) + "/real_services_video.png");
    }
}

// The catalogue's server has a certificate from a private authority: the system's certificates do
// not know it, the settings' caFile (or the environment's CURL_CA_BUNDLE or SSL_CERT_FILE) does, and
// a caFile that cannot be read is told once and trusts nothing else in its place.
TEST(CrossPromotion, APrivateAuthorityIsTrustedOnlyThroughTheCaFileNamed) {
    Catalogue cat;
    const struct Case {
        const char* name;
        std::string caFile;
        std::vector<std::pair<std::string, std::string>> env;
        bool shown;
        const char* logged; // a line holding this is in the log
    } cases[] = {
        {"the settings' caFile", cat.nginx.caFile, {}, true, nullptr},
        {"no caFile: the system's certificates", "", {}, false, "(60)"},
        {"CURL_CA_BUNDLE", "", {{"CURL_CA_BUNDLE", cat.nginx.caFile}}, true, nullptr},
        {"SSL_CERT_FILE", "", {{"SSL_CERT_FILE", cat.nginx.caFile}}, true, nullptr},
        {"the settings' caFile before the environment's",
         cat.dir.path + "/missing.pem",
         {{"CURL_CA_BUNDLE", cat.nginx.caFile}},
         false,
         "missing.pem cannot be read (No such file"},
        {"a caFile that is a folder", cat.dir.path, {}, false, "cannot be read (not a regular file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrustEnvironment env(c.env);
        LogCapture log;
        RealHeadlessGame game(cat, c.caFile);
        ASSERT_TRUE(game.host->StepUntil([&] { return game.Manager().IsDownDone(); }, 15));
        if (c.shown) {
            EXPECT_TRUE(game.host->StepUntil([&] { return game.PictureShown() && game.VideoShown(); }, 15));
        } else {
            // Nothing came: no model is complete, so nothing can ever show.
            const auto& inter = game.Manager().CurInterModel();
            const auto& video = game.Manager().CurVideoModel();
            EXPECT_FALSE(inter && inter->IsDownDone());
            EXPECT_FALSE(video && video->IsDownDone());
            EXPECT_FALSE(game.PictureShown() || game.VideoShown());
        }
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
        size_t told = 0;
        for (const std::string& line : log.lines)
            told += line.find("certificate authority file") != std::string::npos &&
                    line.find("web requests fail") != std::string::npos;
        EXPECT_EQ(told, c.shown || c.caFile.empty() ? 0u : 1u) << "an unreadable file is told once";
    }
}

// A catalogue whose store links lead to a stranger: the picture and the video still show, and
// pressing them opens nothing; the refusal names the host once.
TEST(CrossPromotion, AStoreLinkToAnUnknownHostOpensNothing) {
    Catalogue cat("https://phish.example/wordgarden\nhttps://phish.example/wordgarden-ios");
    TrustEnvironment env({});
    LogCapture log;
    RealHeadlessGame game(cat, cat.nginx.caFile);
    ASSERT_TRUE(game.host->StepUntil([&] { return game.PictureShown() && game.VideoShown(); }, 15));
    for (int press = 0; press < 2; ++press) {
        game.host->Tap(game.rt().FindObject("CrossInterContent"));
        game.host->Step(2);
    }
    EXPECT_TRUE(game.PictureShown()) << "pressing a refused link leaves the picture up";
    game.host->PressBack();
    game.host->Step(2);
    ASSERT_TRUE(game.VideoShown());
    game.host->Tap(game.rt().FindObject("CrossVideoSurface"));
    game.host->Step(2);
    EXPECT_TRUE(log.Contains("_model.andLink: https://phish.example/wordgarden")) << "the video was pressed";
    EXPECT_TRUE(game.rt().device.openedUrls.empty());
    size_t told = 0;
    for (const std::string& line : log.lines)
        told += line.find("refused to open a link to phish.example") != std::string::npos;
    EXPECT_EQ(told, 1u);
}
// The full-screen video keeps its shape in its 16:9 box: a portrait one stands in the middle with the
// dim on either side, a landscape one fills the box. Read from the picture a player would see.
TEST(CrossPromotion, TheFullScreenVideoKeepsItsShape) {
    struct Case {
        const char* name;
        int videoW, videoH;
        const char* locale;
        int w, h;
    };
    const Case cases[] = {
        {"cross_video_portrait_en", 180, 320, "en-US", 1080, 1920},
        {"cross_video_landscape_en", 320, 180, "en-US", 1080, 1920},
        {"cross_video_square_ru", 240, 240, "ru-RU", 1080, 1920},
        {"cross_video_portrait_ar", 180, 320, "ar-SA", 1080, 1920},
        {"cross_video_portrait_de_small", 180, 320, "de-DE", 720, 1280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrossGame game(c.videoW, c.videoH, c.locale, c.w, c.h);
        InGame& g = game.g;
        g.host->PressBack(); // the picture over the video
        g.host->Step(2);
        auto* video = g.rt().FindComponent<CrossVideo>();
        ASSERT_TRUE(video && video->IsActive());
        g.host->StepSeconds(1.f);
        g.Picture(c.name);
        TempDir shot;
        g.host->Screenshot(shot.path + "/shot.png");
        ScreenPicture pic(shot.path + "/shot.png");
        ASSERT_TRUE(pic.ok());
        // The box's middle row: where the video's bright pixels begin and end.
        const float scale = c.w / 720.f;             // the canvas follows the screen's width
        const int row = int(c.h / 2.f + 60 * scale); // y up
        int first = -1, last = -1;
        for (int x = 0; x < c.w; ++x) {
            const uint32_t p = pic.At(x, row).argb;
            const int brightest = std::max({int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)});
            if (brightest > 90) {
                if (first < 0) first = x;
                last = x;
            }
        }
        const float boxH = 405 * scale, boxW = 720 * scale;
        const float want = std::min(boxW, boxH * float(c.videoW) / float(c.videoH));
        EXPECT_NEAR(float(last - first + 1), want, 0.04f * want);
        EXPECT_NEAR((first + last) / 2.f, c.w / 2.f, 4);
    }
}
