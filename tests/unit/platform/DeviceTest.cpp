/*
 * Checks the device-facing helpers, mostly through tables of inputs and expected answers: language
 * tags, links handed to the system, command-line options and frame-time statistics. Parse reports
 * a refusal through an empty result and a text in the caller's error string, so the option tests
 * look at both. The frame statistics are first fed by hand with known times, then by a headless
 * host stepped through real frames, where the order of presenting and timing is what counts.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/core/Object.h"
#include "platform/device/Device.h"
#include "platform/device/FrameStats.h"
#include "platform/device/HostOptions.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/render/PixmanRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

// Tags come in two spellings, with a hyphen (ko-KR) or as a POSIX locale with an underscore and
// encoding (ko_KR.UTF-8), and both must give the same language. The plain "C" locale counts as
// English, "in" is the older code for Indonesian, and a language outside the list gives Other and
// not an error.
TEST(Device, SystemLanguageFromTags) {
    struct Case {
        const char* tag;
        SystemLanguage want;
    };
    const Case cases[] = {
        {"ko-KR", SystemLanguage::Korean},     {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"ja", SystemLanguage::Japanese},      {"ar-SA", SystemLanguage::Arabic},
        {"pt-BR", SystemLanguage::Portuguese}, {"in-ID", SystemLanguage::Indonesian},
        {"C", SystemLanguage::English},        {"it-IT", SystemLanguage::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemLanguageFromTag(c.tag), c.want) << c.tag;
}

// A Chinese tag's script decides the writing; its region counts only when there is no script.
TEST(Device, ChineseTagsByScriptThenRegion) {
    // For example zh-HK is traditional by its region, but zh-Hans-HK is simplified because the
    // script outranks it. A bare zh has neither and stays the general Chinese. The last row keeps
    // the script match independent of letter case.
    const struct {
        const char* tag;
        SystemLanguage want;
    } cases[] = {
        {"zh", SystemLanguage::Chinese},
        {"zh-CN", SystemLanguage::ChineseSimplified},
        {"zh-SG", SystemLanguage::ChineseSimplified},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh-TW", SystemLanguage::ChineseTraditional},
        {"zh-HK", SystemLanguage::ChineseTraditional},
        {"zh-MO", SystemLanguage::ChineseTraditional},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh-Hans-CN", SystemLanguage::ChineseSimplified},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},
        {"zh-Hans-TW", SystemLanguage::ChineseSimplified},
        {"zh-Hans-MO", SystemLanguage::ChineseSimplified},
        {"zh_Hans_HK", SystemLanguage::ChineseSimplified},
        {"zh-Hant-TW", SystemLanguage::ChineseTraditional},
        {"zh-Hant-CN", SystemLanguage::ChineseTraditional},
        {"zh-Hant-SG", SystemLanguage::ChineseTraditional},
        {"ZH-HANT-CN", SystemLanguage::ChineseTraditional},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemLanguageFromTag(c.tag), c.want) << c.tag;
}

// Only the schemes the game uses reach the system's opener; anything else is refused aloud.
TEST(Device, OpensOnlyTheSchemesTheGameUses) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.org/app", true},
        {"mailto:help@example.org?subject=&body=", true},
        {"market://details?id=com.Kestrova.Brimvale", true},
        {"itms-apps://itunes.apple.com/app/id1", true},
        {"http://example.org/app", false}, // plain web: the store links are all https
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"HTTPS://example.org", false},
        {" https://example.org", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // A new device for each row, so the counts below belong to that row alone.
        Device d;
        d.links.Allow({"example.org"}); // the hosts have a test of their own: here, the schemes
        std::vector<std::string> handed;
        // Stands in for the system's opener, so nothing is really opened and the address can be
        // compared as it was handed over.
        d.openUrl = [&](const std::string& u) { handed.push_back(u); };
        LogCapture log;
        d.OpenURL(c.url);
        EXPECT_EQ(handed.size(), c.opens ? 1u : 0u) << c.url;
        EXPECT_EQ(d.openedUrls.size(), c.opens ? 1u : 0u) << c.url;
        if (c.opens)
            EXPECT_EQ(handed[0], c.url);
        else
            EXPECT_TRUE(log.Contains("refused to open") && log.Contains(c.url)) << c.url;
    }
}

// --date takes only a real day written in full, and says why it refuses one.
TEST(HostOptions, DateIsARealDay) {
    // 2028 is a leap year and 2027 is not, so February 29 passes only in the first. 2027-1-4 names
    // a real day but lacks the padding zeros, and is refused for its form.
    const struct {
        const char* value;
        bool ok;
    } cases[] = {
        {"2027-01-04", true},  {"2028-02-29", true}, {"2027-02-29", false},
        {"2027-13-01", false}, {"2027-1-4", false},  {"yesterday", false},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto o = HostOptions::Parse({"--date", c.value}, error);
        EXPECT_EQ(o.has_value(), c.ok) << c.value;
        if (o) {
            // Printing the date must give back the text that was read, which would show a swapped
            // month and day.
            EXPECT_EQ(o->date->ToString(), c.value);
        } else {
            EXPECT_NE(error.find("--date wants a real day as YYYY-MM-DD"), std::string::npos) << error;
            EXPECT_NE(error.find(c.value), std::string::npos) << "the refused text is named: " << error;
        }
    }
    // A missing value has a message of its own, apart from the one for a value that is no real
    // day.
    std::string error;
    EXPECT_FALSE(HostOptions::Parse({"--date"}, error));
    EXPECT_EQ(error, "--date needs a value");
    const auto none = HostOptions::Parse({}, error);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->date) << "the system's day unless asked";
    EXPECT_NE(std::string(HostOptions::Usage()).find("--date YYYY-MM-DD"), std::string::npos);
}

TEST(HostOptions, ParsesAndRejects) {
    std::string error;
    // The list holds the arguments alone, without the program's name in front.
    auto o = HostOptions::Parse(
        {"--headless", "--lang", "ko-KR", "--run-seconds", "1.5", "--screenshot", "a.png"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->screenWidth, 1080) << "headless defaults to a phone-sized screen";
    EXPECT_FLOAT_EQ(o->runSeconds, 1.5f);
    EXPECT_FALSE(o->realServices) << "the stand-ins unless asked";
    auto real = HostOptions::Parse({"--headless", "--real-services"}, error);
    ASSERT_TRUE(real) << error;
    EXPECT_TRUE(real->realServices);
    EXPECT_NE(std::string(HostOptions::Usage()).find("--real-services"), std::string::npos);
    auto d = HostOptions::Parse({"--screen", "720x1280", "--platform", "ios"}, error);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->screenHeight, 1280);
    EXPECT_EQ(d->platform, "ios");
    auto a = HostOptions::Parse({"--autoplay", "20", "--frame-stats"}, error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->autoplay, 20);
    EXPECT_TRUE(a->frameStats);
    EXPECT_FALSE(a->debug) << "the developer's keys are off unless asked for";
    auto dbg = HostOptions::Parse({"--debug"}, error);
    ASSERT_TRUE(dbg) << error;
    EXPECT_TRUE(dbg->debug);
    // The first row spells out its type because the element type of the list is deduced from it;
    // the bare braces after it are converted to that type. 10x10 and 0 are well formed but out of
    // range, so the limits are checked as well as the syntax.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--screen", "big"},
                                         {"--autoplay", "0"},
                                         {"--autoplay", "many"},
                                         {"--screen", "10x10"},
                                         {"--platform", "amiga"},
                                         {"--run-seconds", "-1"},
                                         {"--lang"},
                                         {"--frobnicate"}}) {
        // Without this, a message left by the row before would satisfy the check that this refusal
        // gave a reason.
        error.clear();
        EXPECT_FALSE(HostOptions::Parse(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty()) << bad[0];
    }
}

// A nearest rank is one of the recorded times, not a mean of two: the median of 1 to 100 is 50 and
// not 50.5. With no frames the answer is 0.
TEST(FrameStats, PercentilesAreNearestRanks) {
    FrameStats empty;
    EXPECT_EQ(empty.Percentile(0.5), 0);
    FrameStats s;
    // Added from slowest to fastest, so a percentile read without sorting would show: the 50th
    // time added is 51, not 50.
    for (int i = 100; i >= 1; --i)
        s.Add(i); // 1 … 100 ms, in any order
    EXPECT_EQ(s.Percentile(0.5), 50);
    EXPECT_EQ(s.Percentile(0.95), 95);
    EXPECT_EQ(s.Percentile(0.99), 99);
    EXPECT_EQ(s.Percentile(1.0), 100);
    EXPECT_EQ(s.Summary(), "frames 100, median 50.00 ms, p95 95.00 ms, p99 99.00 ms, max 100.00 ms");
}

// The slowest frames name their screen and how many frames after its load they came.
TEST(FrameStats, SlowestFramesNameTheirScreenAndFrame) {
    // Frames are numbered from 0 within each unbroken run of one screen. The 20 ms frame is the
    // second of SelectLevel, hence SelectLevel:1, and the last Splash frame is 0 again because
    // other screens came between.
    FrameStats s;
    const struct {
        double ms;
        const char* screen;
    } frames[] = {{2, "Splash"},       {9, "Splash"}, {3, "Splash"}, {12, "SelectLevel"},
                  {20, "SelectLevel"}, {4, "InGame"}, {9, "InGame"}, {1, "Splash"}};
    for (const auto& f : frames)
        s.Add(f.ms, f.screen);
    // The two 9 ms frames tie, and the one added earlier, on Splash, is listed first.
    EXPECT_EQ(s.Slowest(4), "slowest 20.00 ms SelectLevel:1, 12.00 ms SelectLevel:0, 9.00 ms Splash:1, "
                            "9.00 ms InGame:1");
    // Asking for 20 of 8 frames lists all 8. The text after the last separator is then the fastest
    // frame, and the 2 skips the comma and space.
    EXPECT_EQ(s.Slowest(20).substr(s.Slowest(20).rfind(", ") + 2), "1.00 ms Splash:0")
        << "a screen again starts over";
    // With no frames only the leading word is left.
    EXPECT_EQ(FrameStats().Slowest(3), "slowest");
}

// A timed headless frame lasts until it is shown: its recorded drawing is carried out (presented)
// before the frame's time is taken, once a frame (each draws a new colour, so each is shown).
TEST(FrameStats, HeadlessFramesAreTimedThroughPresent) {
    HostOptions o;
    o.headless = true;
    o.frameStats = true;
    o.screenWidth = 64;
    o.screenHeight = 64;
    o.contentDir = BV_SOURCE_DIR "/content";
    Image* patch = nullptr;
    // The scene is built while the host is being constructed, so patch is set before the loop
    // below first uses it. The inner o is the patch's object and hides the options.
    HeadlessHost host(o, [&](Runtime&) {
        Object* canvas = Object::Create("Canvas");
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        Object* o = Object::Create("Patch", canvas);
        o->rect().Stretch();
        patch = o->AddComponent<Image>();
    });
    host.runtime().prepareScreens = false; // every frame drawn, none held for a new screen
    std::vector<size_t> timedBeforePresent;
    // Notes how many frames had been timed at the moment each one is shown.
    host.renderer().onPresent = [&](const uint32_t*, int, int, int, int, int) {
        timedBeforePresent.push_back(host.frameStats().count());
    };
    for (float shade : {0.2f, 0.5f, 0.8f}) {
        patch->color = Color(shade, shade, shade, 1);
        host.Step();
    }
    EXPECT_EQ(host.frameStats().count(), 3u);
    // The first frame is shown with 0 timed, the second with 1, the third with 2. Taking the time
    // before presenting would give 1, 2, 3, and showing a frame twice would add an entry.
    EXPECT_EQ(timedBeforePresent, (std::vector<size_t>{0, 1, 2}));
}
