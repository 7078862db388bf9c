// The desktop's own rewarded videos: a reward only at the end, caps and pacing per placement that
// outlive the run, and no video while the next one loads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/services/HouseAds.h"
#include "platform/storage/DateTime.h"
#include "platform/storage/PosixFileSystem.h"
#include "platform/storage/Settings.h"
#include "platform/ui/LayerStack.h"

namespace {
// Two placements, so that a test can use up one and check that the other is still open.
constexpr const char* kFree = "GetCoinRewardVideo";
constexpr const char* kDoubled = "GetCoinRewardVideox3";

// A host with no game on it: the house videos alone, on a scripted clock.
struct HouseAdsRun {
    std::string dir;
    // Only the tests move this clock. Stepping the host runs videos and loads but leaves it alone,
    // so two calls of Watch in a row are shown at the same second unless the test adds to it in
    // between.
    int64_t now = 1'766'577'600; // a Wednesday noon, UTC
    HouseAdsConfig config;
    PosixFileSystem fs; // before the host: the provider it owns reads and writes through it
    std::unique_ptr<HeadlessHost> host;
    // Owned by the host's services. Start destroys it with the old host and sets a new one, so a
    // pointer kept across Start would dangle.
    HouseAds* ads = nullptr;
    // The events in the order they came, as plain words; a rewarded one carries its placement.
    // Start empties it once the first video has loaded, so a test sees only what it caused itself.
    std::vector<std::string> heard;

    explicit HouseAdsRun(const std::string& folder, HouseAdsConfig c = Config()) : dir(folder), config(c) {
        Start();
    }
    // Short times keep the runs small, and pacing is off so that only the daily cap of two can
    // refuse a show; tests about pacing set it themselves.
    static HouseAdsConfig Config() {
        HouseAdsConfig c;
        c.videoSeconds = 3;
        c.dailyCapPerPlacement = 2;
        c.pacingSeconds = 0;
        c.loadSeconds = 1;
        return c;
    }
    // A new run on the same data folder (the counts are read again).
    void Start() {
        // The old provider goes before the new one is made, so what the new one knows of earlier
        // shows can only come from the folder. The clock and the config are members and carry
        // over.
        ads = nullptr;
        host.reset();
        HostOptions o;
        o.headless = true;
        o.screenWidth = 1080;
        o.screenHeight = 1920;
        o.dataDir = dir;
        o.contentDir = BV_SOURCE_DIR "/content";
        host = std::make_unique<HeadlessHost>(o, nullptr);
        Runtime& rt = host->runtime();
        // The provider asks for the time through this lambda, so a change to `now` counts at the
        // next call without a restart. It holds `this`, as the event handlers do, so a run must
        // stay where it was built.
        ads = &rt.services.Provide<AdMediation>(
            std::make_unique<HouseAds>(rt, fs, dir, config, [this] { return now; }));
        AdEvents e;
        e.closed = [this] { heard.push_back("closed"); };
        e.availabilityChanged = [this](bool on) { heard.push_back(on ? "available" : "unavailable"); };
        e.rewarded = [this](const std::string& p) { heard.push_back("rewarded " + p); };
        ads->SetEvents(e);
        ads->Init("5c0b7e93", AdUnit::RewardedVideo);
        // Steps just past the first load (1.1 s with the default config), so every test begins
        // with a video ready. The event that announces it is dropped on the next line.
        host->StepSeconds(config.loadSeconds + 0.1f);
        heard.clear();
    }
    // Shows a video and lets it run to its end.
    void Watch(const char* placement) {
        // Two waits: 3.1 s brings the default video to its end, then 1.1 s loads the next, so a
        // second Watch finds one ready. It does not check that the video was shown; a capped
        // placement passes through silently.
        ads->ShowRewardedVideo(placement);
        host->StepSeconds(config.videoSeconds + 0.1f);
        host->StepSeconds(config.loadSeconds + 0.1f);
    }
};

struct HouseAdsTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        // Not const, because mkdtemp writes the unique name over the X's in place.
        std::string t = (std::filesystem::temp_directory_path() / "brimvale-house-ads-XXXXXX").string();
        dir = mkdtemp(t.data());
    }
    void TearDown() override {
        std::error_code ec;
        // With the error code a failed removal is ignored instead of throwing out of the teardown.
        std::filesystem::remove_all(dir, ec);
    }
};
} // namespace

TEST_F(HouseAdsTest, OnlyAVideoWatchedToItsEndRewards) {
    const struct {
        const char* what;
        // Seconds from the moment the card is up. Both closing times lie within the 3 s video, 2.5
        // s being close to its end, so a late close is shown to earn nothing as well.
        float closeAfter; // < 0: never closed
        bool byBackKey;
        std::vector<std::string> heard;
    } cases[] = {
        {"watched", -1, false, {"unavailable", "rewarded GetCoinRewardVideo", "closed"}},
        {"close button", 1.5f, false, {"unavailable", "closed"}},
        {"back key", 2.5f, true, {"unavailable", "closed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so that shows counted in one cannot use up the cap of two for
        // the next.
        HouseAdsRun run(dir + "/" + c.what);
        run.ads->ShowRewardedVideo(kFree);
        run.host->Step();
        ASSERT_NE(run.ads->card(), nullptr);
        EXPECT_EQ(run.host->runtime().layers->Top(), run.ads->card()) << "drawn over everything";
        if (c.closeAfter >= 0) {
            run.host->StepSeconds(c.closeAfter);
            // Pictures are taken only on request, and by the close button case alone, 1.5 s into
            // the video. This `dir` hides the fixture's inside the if.
            if (const char* dir = std::getenv("BV_SCREENSHOT_DIR"); dir && !c.byBackKey)
                run.host->Screenshot(std::string(dir) + "/house_video_card.png");
            if (c.byBackKey)
                run.host->PressBack();
            else
                run.host->Tap(run.ads->card()->Find("CloseButton"));
            run.host->Step();
        } else {
            // 2.8 s after the first step is still short of the 3 s video; the 0.3 s further down
            // carries it past the end.
            run.host->StepSeconds(run.config.videoSeconds - 0.2f);
            EXPECT_EQ(run.heard, (std::vector<std::string>{"unavailable"})) << "nothing before the end";
            run.host->StepSeconds(0.3f);
        }
        EXPECT_EQ(run.heard, c.heard);
        EXPECT_EQ(run.ads->card(), nullptr);
        run.host->StepSeconds(run.config.loadSeconds + 0.1f);
        EXPECT_EQ(run.heard.back(), "available") << "the next video has loaded";
    }
}

TEST_F(HouseAdsTest, NoVideoWhileTheNextOneLoads) {
    HouseAdsRun run(dir);
    EXPECT_TRUE(run.ads->IsRewardedVideoAvailable());
    run.ads->ShowRewardedVideo(kFree);
    EXPECT_FALSE(run.ads->IsRewardedVideoAvailable()) << "one video at a time";
    run.host->StepSeconds(run.config.videoSeconds + 0.1f);
    EXPECT_FALSE(run.ads->IsRewardedVideoAvailable()) << "the next one is loading";
    run.heard.clear();
    // The other placement has not been shown yet, so no cap can be the reason for the refusal,
    // only the load still under way.
    run.ads->ShowRewardedVideo(kDoubled);
    run.host->Step();
    EXPECT_EQ(run.heard, (std::vector<std::string>{"closed"})) << "a show with none ready is closed at once";
    EXPECT_EQ(run.ads->card(), nullptr);
    run.host->StepSeconds(run.config.loadSeconds);
    EXPECT_TRUE(run.ads->IsRewardedVideoAvailable());
    EXPECT_EQ(run.heard.back(), "available");
}

TEST_F(HouseAdsTest, EachPlacementHasItsDailyCapAndPacing) {
    HouseAdsConfig c = HouseAdsRun::Config();
    c.pacingSeconds = 60;
    HouseAdsRun run(dir, c);
    run.Watch(kFree);
    EXPECT_TRUE(run.ads->IsPlacementCapped(kFree)) << "paced";
    EXPECT_FALSE(run.ads->IsPlacementCapped(kDoubled)) << "the other placement is its own";
    // One second more than the pacing of 60. The same step after the second show takes pacing out
    // of the question, so the cap checked there is the daily one.
    run.now += 61;
    EXPECT_FALSE(run.ads->IsPlacementCapped(kFree));
    run.Watch(kFree);
    run.now += 61;
    EXPECT_TRUE(run.ads->IsPlacementCapped(kFree)) << "two a day";
    EXPECT_EQ(run.ads->ShownToday(kFree), 2);
    run.heard.clear();
    run.ads->ShowRewardedVideo(kFree);
    run.host->Step();
    EXPECT_EQ(run.heard, (std::vector<std::string>{"closed"})) << "a capped placement shows nothing";
    run.now += 86400;
    EXPECT_FALSE(run.ads->IsPlacementCapped(kFree)) << "a new day";
    EXPECT_EQ(run.ads->ShownToday(kFree), 0);
}

TEST_F(HouseAdsTest, CapsOutliveTheRun) {
    HouseAdsRun run(dir);
    run.Watch(kDoubled);
    run.Watch(kDoubled);
    EXPECT_TRUE(run.ads->IsPlacementCapped(kDoubled));
    run.Start();
    EXPECT_TRUE(run.ads->IsPlacementCapped(kDoubled)) << "remembered across runs";
    EXPECT_FALSE(run.ads->IsPlacementCapped(kFree));
    run.now += 86400;
    EXPECT_FALSE(run.ads->IsPlacementCapped(kDoubled));
}

TEST_F(HouseAdsTest, CountsThatCannotBeReadStartAfresh) {
    // The first text is not even whole JSON. The other two go through the store's own encoding, so
    // that reading gets as far as the values of the wrong kind.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"torn", "{\"day\": \"20"},
        {"wrong kinds",
         JsonFileStore::Encode(
             {{"day", 5}, {"placements", {{kDoubled, {{"count", "many"}, {"lastShown", "x"}}}}}})},
        {"not an object per placement", JsonFileStore::Encode({{"placements", {{kDoubled, 7}}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = dir + "/" + c.what;
        std::filesystem::create_directories(folder);
        // The backup is spoilt too, or good counts could be taken from it.
        for (const char* name : {"house_ads.json", "house_ads.json.bak"})
            std::ofstream(folder + "/" + name, std::ios::trunc) << c.text;
        HouseAdsRun run(folder);
        EXPECT_FALSE(run.ads->IsPlacementCapped(kDoubled));
        run.Watch(kDoubled);
        EXPECT_EQ(run.ads->ShownToday(kDoubled), 1);
        run.Start();
        EXPECT_EQ(run.ads->ShownToday(kDoubled), 1) << "counting again, into a good file";
    }
}

// Values that fit the file but not the arithmetic (found by fuzz_settings and fuzz_datafiles): the
// settings' numbers past an int, and a last show at the far end of the 64-bit range.
TEST_F(HouseAdsTest, NumbersPastTheirRangeNeitherOverflowNorCapForever) {
    // Both numbers are above 2147483647, the largest int, and are held at that limit instead of
    // being converted out of range.
    const HouseAdsConfig huge = HouseAdsConfig::FromSettings(
        Settings::FromJson({{"ads", {{"dailyCapPerPlacement", 1e300}, {"pacingSeconds", 3e9}}}}));
    EXPECT_EQ(huge.dailyCapPerPlacement, std::numeric_limits<int>::max());
    EXPECT_EQ(huge.pacingSeconds, std::numeric_limits<int>::max());

    HouseAdsConfig paced = HouseAdsRun::Config();
    paced.pacingSeconds = 60;
    // Subtracting the smallest value from the present time would overflow 64 bits, so the age of
    // the last show cannot be had by plain subtraction.
    for (int64_t last : {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
        SCOPED_TRACE(last);
        const std::string folder = dir + "/" + std::to_string(last);
        std::filesystem::create_directories(folder);
        // A count of 0 keeps the daily cap out of it, leaving the pacing alone to decide.
        std::ofstream(folder + "/house_ads.json", std::ios::trunc) << JsonFileStore::Encode(
            {{"day", "2025-12-24"}, {"placements", {{kFree, {{"count", 0}, {"lastShown", last}}}}}});
        HouseAdsRun run(folder, paced);
        // Long ago is not within the pacing; a show in the future is (the clock went back).
        EXPECT_EQ(run.ads->IsPlacementCapped(kFree), last > 0);
    }
}

// A capped placement says when it may show again: the next local day for the daily cap, the end of
// the pacing, whichever is later; an open placement, or one that never may show, says nothing.
TEST_F(HouseAdsTest, ACapSaysWhenItLifts) {
    // Days are counted in local time, so the expected moments are built in local time too and hold
    // in whatever zone the test runs.
    auto local = [](int day, int h, int m, int s) {
        return DateTime::FromCivil(2026, 12, day, h, m, s, 0, DateTimeKind::Local)->ToUnixSeconds();
    };
    // In the case where pacing ends later, the shows come at 23:56:00 and, 121 s on, at 23:58:01.
    // Adding 120 s to the second gives 00:00:01, one second after the daily cap lifts at midnight,
    // so the pacing decides.
    const struct {
        const char* what;
        int cap, pacing;
        int64_t start;
        int shows;
        std::optional<int64_t> lifts; // after the last show
    } cases[] = {
        {"open: one of two shown", 2, 0, local(23, 12, 0, 0), 1, std::nullopt},
        {"the day's cap", 2, 0, local(23, 12, 0, 0), 2, local(24, 0, 0, 0)},
        {"paced", 2, 60, local(23, 12, 0, 0), 1, local(23, 12, 1, 0)},
        {"the day's cap, its pacing ending later", 2, 120, local(23, 23, 56, 0), 2, local(24, 0, 0, 1)},
        {"no video ever", 0, 0, local(23, 12, 0, 0), 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HouseAdsConfig config = HouseAdsRun::Config();
        config.dailyCapPerPlacement = c.cap;
        config.pacingSeconds = c.pacing;
        const std::string folder = dir + "/" + c.what; // each case counts from nothing
        std::filesystem::create_directories(folder);
        HouseAdsRun run(folder, config);
        run.now = c.start;
        for (int i = 0; i < c.shows; ++i) {
            // One second past the pacing, or the next show would be refused and not counted. No
            // time is added after the last show, so the cap is asked about at the very second of
            // that show.
            if (i > 0) run.now += c.pacing + 1;
            run.Watch(kFree);
        }
        EXPECT_EQ(run.ads->ShownToday(kFree), c.shows);
        EXPECT_EQ(run.ads->CapLiftsAt(kFree), c.lifts);
        // With a cap of 0 no placement is ever open, so the claim below would not fit that case.
        if (c.cap > 0) {
            EXPECT_EQ(run.ads->CapLiftsAt(kDoubled), std::nullopt) << "the other placement is open";
        }
    }
}
