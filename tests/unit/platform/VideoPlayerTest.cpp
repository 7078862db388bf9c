#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "CrossCatalogue.h"
#include "LoadedLibrary.h"
#include "LogCapture.h"
#include "platform/core/Runtime.h"
#include "platform/render/PixmanRenderer.h"
#include "platform/services/FfmpegVideoPlayer.h"
#include "platform/services/VideoDecoderLibrary.h"
#include "platform/storage/Settings.h"

// Real MP4 files made with ffmpeg, decoded by the players on the run's workers. The counting video
// shows frame N in grey level N, so a test reads which frame is on the texture.
namespace {

constexpr int kW = 64, kH = 48;

struct Files {
    std::string dir = [] {
        std::string t = "/tmp/brimvale-video-XXXXXX";
        return std::string(mkdtemp(t.data()));
    }();
    std::string counting = dir + "/counting.mp4"; // 1 s, 10 frames a second
    std::string withSound = dir + "/sound.mp4";   // the same with a 440 Hz tone
    Files() {
        const std::string grey = "color=c=black:s=" + std::to_string(kW) + "x" + std::to_string(kH) +
                                 ":r=10,geq=lum='16+N*20':cb=128:cr=128";
        catalogue::EncodeMp4(counting, grey, 1);
        catalogue::EncodeMp4(withSound, grey, 1, "sine=frequency=440:sample_rate=48000");
        loopback::WriteFile(dir + "/garbage.mp4", std::string("\0\0\0\x18"
                                                              "ftypmp42",
                                                              12) +
                                                      std::string(4000, 'x'));
        loopback::WriteFile(dir + "/empty.mp4", "");
    }
    ~Files() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

struct SoundLog {
    size_t frames = 0;
    bool paused = true;
    int clears = 0;
};
struct RecordingSound : VideoSound {
    explicit RecordingSound(SoundLog& l) : log(l) {}
    SoundLog& log;
    void Queue(const int16_t*, size_t frames) override { log.frames += frames; }
    void Pause(bool paused) override { log.paused = paused; }
    void Clear() override { ++log.clears; }
};

class VideoPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { files_ = new Files(); }
    static void TearDownTestSuite() {
        delete files_;
        files_ = nullptr;
    }
    static Files* files_;

    Runtime rt;
    PixmanRenderer pixman{kW, kH, 1};
    Renderer& renderer = pixman;
    SoundLog sound;
    FfmpegVideoPlayers players{renderer, rt.work};
    FfmpegVideoPlayers playersWithSound{renderer, rt.work,
                                        [this] { return std::make_unique<RecordingSound>(sound); }};

    // One frame of a host that lets the workers finish first: results land, the video moves on.
    void Frame(VideoPlayer& p, float dt) {
        rt.work.WaitIdle();
        rt.work.Drain();
        p.Advance(dt);
    }
    std::unique_ptr<VideoPlayer> Ready(FfmpegVideoPlayers& from, const std::string& path, bool loop) {
        auto p = from.Make();
        p->SetLooping(loop);
        p->Prepare(path);
        for (int i = 0; i < 10 && !p->prepared(); ++i)
            Frame(*p, 0);
        EXPECT_TRUE(p->prepared());
        return p;
    }
    // The counting video's frame on the player's texture.
    int Shown(VideoPlayer& p) {
        if (!p.texture()) return -1;
        renderer.Clear(Color(0, 0, 0, 1));
        renderer.DrawTexture(*p.texture(), Rect{0, 0, float(kW), float(kH)}, Color::White());
        std::vector<uint32_t> px;
        int w = 0, h = 0;
        renderer.ReadPixels(px, w, h);
        // Video levels: grey 16 + 20 N comes out as 20 N × 255 / 219.
        const int red = int((px[size_t(h / 2) * w + w / 2] >> 16) & 255);
        return int(std::lround(red * 219.0 / 255.0 / 20.0));
    }
};
Files* VideoPlayerTest::files_ = nullptr;

} // namespace

// In a process of its own (a death test runs the binary anew), so no earlier test has loaded ffmpeg.
TEST_F(VideoPlayerTest, FfmpegIsLoadedOnlyOnceAVideoOpensAndThenPlays) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool before = LoadedLibrary("libavcodec") || LoadedLibrary(VideoDecoderLibrary::kFileName);
            auto p = players.Make();
            before = before || LoadedLibrary("libavcodec");
            p->SetLooping(true);
            p->Prepare(files_->counting);
            for (int i = 0; i < 10 && !p->prepared(); ++i)
                Frame(*p, 0);
            p->Play();
            Frame(*p, 0.25f);
            const int shown = Shown(*p);
            std::exit(!before && LoadedLibrary("libavcodec") &&
                              LoadedLibrary(VideoDecoderLibrary::kFileName) && shown == 2
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(VideoPlayerTest, WithoutTheVideoModuleAVideoNeverPreparesAndSaysWhy) {
    LogCapture log;
    FfmpegVideoPlayers nowhere{
        renderer, rt.work, {}, std::make_shared<VideoDecoderLibrary>(std::vector<std::string>{files_->dir})};
    auto p = nowhere.Make();
    p->Prepare(files_->counting);
    for (int i = 0; i < 5; ++i)
        Frame(*p, 0.1f);
    EXPECT_FALSE(p->prepared());
    EXPECT_EQ(p->texture(), nullptr);
    EXPECT_TRUE(log.Contains("libbrimvale-video.so not found in " + files_->dir)) << "the reason is logged";
}

TEST_F(VideoPlayerTest, PreparedOnlyOnceTheWorkersFirstFrameLands) {
    auto p = players.Make();
    p->Prepare(files_->counting);
    // Opening happens on a worker and lands in a drain: never inside Prepare.
    EXPECT_FALSE(p->prepared());
    EXPECT_EQ(p->texture(), nullptr);
    p->Play();
    EXPECT_FALSE(p->playing()) << "nothing to play before it is prepared";
    rt.work.WaitIdle();
    EXPECT_FALSE(p->prepared()) << "the result waits for the frame's drain";
    rt.work.Drain();
    EXPECT_TRUE(p->prepared());
    EXPECT_EQ(Shown(*p), 0);
}

TEST_F(VideoPlayerTest, FramesFollowGameTimeIntoOneTexture) {
    struct Case {
        const char* name;
        bool loop;
        float step;
    };
    for (const Case c :
         {Case{"looping, two steps a frame", true, 0.05f}, Case{"looping, 60 a second", true, 1 / 60.f},
          Case{"once, two steps a frame", false, 0.05f}, Case{"once, long steps", false, 0.35f}}) {
        SCOPED_TRACE(c.name);
        auto p = Ready(players, files_->counting, c.loop);
        Texture* texture = p->texture();
        p->Play();
        double clock = 0;
        while (clock < 2.5) {
            Frame(*p, c.step);
            clock += double(c.step);
            int want = std::min(int(std::floor(clock * 10)), c.loop ? 1 << 30 : 9) % 10;
            ASSERT_EQ(Shown(*p), want) << "at " << clock << " s";
            ASSERT_EQ(p->texture(), texture) << "one texture, updated in place";
        }
        EXPECT_EQ(p->playing(), c.loop) << "a video that does not loop stops at its end";
    }
}

TEST_F(VideoPlayerTest, ABrokenFileNeverPrepares) {
    for (const char* name : {"missing.mp4", "garbage.mp4", "empty.mp4"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        auto p = players.Make();
        p->Prepare(files_->dir + "/" + name);
        for (int i = 0; i < 5; ++i)
            Frame(*p, 0.1f);
        EXPECT_FALSE(p->prepared());
        EXPECT_TRUE(p->failed()) << "a file that cannot play says so: nobody waits for it";
        EXPECT_EQ(p->texture(), nullptr);
        EXPECT_TRUE(log.Contains("video unreadable")) << "the reason is logged";
        EXPECT_NE(players.MakeProbe()(files_->dir + "/" + name), "") << "the probe refuses it";
    }
    EXPECT_EQ(players.MakeProbe()(files_->counting), "") << "and takes a video that plays";
}

// A video above the players' size cap (here the 64 x 48 counting video) fails at once, and the probe
// refuses it; one at the cap plays.
TEST_F(VideoPlayerTest, AVideoLargerThanTheCapNeverPrepares) {
    struct Case {
        int maxSide;
        bool plays;
    };
    for (const Case c : {Case{63, false}, Case{64, true}, Case{FfmpegVideoPlayers::kMaxSide, true}}) {
        SCOPED_TRACE(c.maxSide);
        LogCapture log;
        FfmpegVideoPlayers capped{renderer, rt.work};
        capped.maxSide = c.maxSide;
        auto p = capped.Make();
        p->Prepare(files_->counting);
        for (int i = 0; i < 5; ++i)
            Frame(*p, 0.1f);
        EXPECT_EQ(p->prepared(), c.plays);
        EXPECT_EQ(p->failed(), !c.plays);
        EXPECT_EQ(log.Contains("video of 64 x 48 pixels, more than 63 on a side"), !c.plays);
        EXPECT_EQ(capped.MakeProbe()(files_->counting).empty(), c.plays);
    }
}

TEST_F(VideoPlayerTest, APlayerDestroyedWhileItsWorkRunsIsNeverCalledBack) {
    // Under the address sanitizer a late landing on a destroyed player is a use after free.
    auto preparing = players.Make();
    preparing->Prepare(files_->counting);
    auto playing = Ready(players, files_->counting, true);
    playing->Play();
    playing->Advance(0.5f); // asks the workers for the next frames
    preparing.reset();
    playing.reset();
    rt.work.WaitIdle();
    rt.work.Drain();
    EXPECT_EQ(rt.work.RunningCount(), 0u);
}

TEST_F(VideoPlayerTest, SoundIsHandedOverAsThePictureAdvances) {
    auto p = Ready(playersWithSound, files_->withSound, false);
    EXPECT_EQ(sound.frames, 0u) << "nothing before it plays";
    p->Play();
    EXPECT_FALSE(sound.paused);
    for (int i = 0; i < 10; ++i)
        Frame(*p, 0.05f);
    // Half a second, plus the lead that keeps the device from running dry (one AAC frame of slack).
    const double want = VideoSound::kRate * (0.5 + 0.15);
    EXPECT_NEAR(double(sound.frames), want, 1100);
    p->Pause();
    EXPECT_TRUE(sound.paused);
    const size_t before = sound.frames;
    Frame(*p, 0.5f);
    EXPECT_EQ(sound.frames, before) << "a paused video hands over nothing";
    // A muted player does not even decode the sound of the same file.
    auto muted = Ready(players, files_->withSound, false);
    muted->Play();
    Frame(*muted, 0.5f);
    EXPECT_EQ(Shown(*muted), 5);
}

TEST(VideoPlayerSettings, SoundIsOnOnlyWhenTheSettingsSaySo) {
    struct Case {
        const char* json;
        bool on;
    };
    for (const Case& c : {Case{R"({})", false}, Case{R"({"videoPlayers": {}})", false},
                          Case{R"({"videoPlayers": {"sound": false}})", false},
                          Case{R"({"videoPlayers": {"sound": "yes"}})", false},
                          Case{R"({"videoPlayers": {"sound": true}})", true}}) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(FfmpegVideoPlayers::SoundOn(Settings::FromJson(nlohmann::json::parse(c.json))), c.on);
    }
}
