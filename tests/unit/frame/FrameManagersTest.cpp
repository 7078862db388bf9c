/*
 * Tests theme colours, delayed sounds, the back key and the toast queue without real devices or
 * real time. A test creates a Runtime, provides the services it needs, adds components to objects
 * and then moves time on by running frames of 1/60 second. Results are read from recorded audio
 * events, from counters or from the components' own state.
 */
#include <gtest/gtest.h>

#include "TestTexts.h"
#include "frame/CountryManager.h"
#include "frame/GameColor.h"
#include "frame/IBackable.h"
#include "frame/PlayerSettingsStore.h"
#include "frame/SoundManager.h"
#include "frame/Toast.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/LayerStack.h"

namespace {
constexpr float kDt = 1.f / 60.f;
// Rounds to whole frames, so 0.55 s is 33 frames and 0.1 s is 6; plain truncation could lose a
// frame to float error.
void Advance(Runtime& rt, float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i)
        rt.Frame(kDt);
}
std::vector<std::string> Effects(const RecordingAudio& a) {
    std::vector<std::string> out;
    for (auto& e : a.events)
        out.push_back(e.what);
    return out;
}

// A settings store that reports sound as off. Its other answers are fixed, and storing a country
// does nothing.
struct SoundOff : PlayerSettingsStore {
    CountryType StoredCountry() override { return CountryType::English; }
    void StoreCountry(CountryType, bool) override {}
    bool SoundSetting() override { return false; }
};
} // namespace

TEST(GameColor, ThemesCycleByStage) {
    EXPECT_EQ(GameColor::GetTheme(0).bg, GameColor::hexToColor("c08000"));
    // Stages 3 and 30 come back to the theme of stage 0.
    EXPECT_EQ(GameColor::GetTheme(3).bg, GameColor::GetTheme(0).bg);
    EXPECT_EQ(GameColor::GetTheme(30).bg, GameColor::GetTheme(0).bg);
    EXPECT_EQ(GameColor::GetTheme(13).bg, GameColor::hexToColor("289c9f"));
    EXPECT_EQ(GameColor::GetTheme(2).textColor, "#621818FF");
}

TEST(GameColor, ThemeCopiesShareTheirArrays) {
    StageTheme copy = GameColor::GetTheme(1);
    Color before = copy.bg;
    copy.bg = Color::Black();
    EXPECT_EQ(GameColor::GetTheme(1).bg, before) << "a copy's own fields are its own";
    // Copying a theme does not copy its arrays, so the write below reaches the table itself. The
    // old colour is put back at the end, otherwise later tests in the same process would see
    // black.
    Color saved = (*copy.buttons)[0];
    (*copy.buttons)[0] = Color::Black();
    EXPECT_EQ((*GameColor::GetTheme(1).buttons)[0], Color::Black()) << "its arrays are the table's";
    (*copy.buttons)[0] = saved;
}

TEST(GameColor, HexToColor) {
    struct Case {
        const char* hex;
        Color want;
    };
    // A leading # or 0x is optional, six digits give an opaque colour and eight carry alpha last.
    // In ffa912, a9 is 169 and 12 is 18. Text that cannot be read gives white.
    const Case cases[] = {
        {"#ffa912", Color::RGBA8(255, 169, 18)},
        {"ffa912", Color::RGBA8(255, 169, 18)},
        {"0xffa912", Color::RGBA8(255, 169, 18)},
        {"#BE6302FF", Color::RGBA8(0xBE, 0x63, 0x02, 0xFF)},
        {"75BCAF80", Color::RGBA8(0x75, 0xBC, 0xAF, 0x80)},
        {"abc", Color::White()},    // too short
        {"zzzzzz", Color::White()}, // not hexadecimal
        {"", Color::White()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameColor::hexToColor(c.hex), c.want) << c.hex;
}

// A delay decides when some effect plays, not which one. Coin is asked for first with 1.0 s and
// Touch second with 0.5 s; when the shorter delay ends, the oldest request, Coin, is played, and
// Touch follows at 1.0 s.
TEST(SoundManager, DelayedEffectsKeepRequestOrder) {
    RecordingAudio audio;
    Runtime rt;
    rt.services.Provide<AudioDevice>(audio);
    auto* sm = Object::Create("SoundManager")->AddComponent<SoundManager>();
    sm->PlayEffect(EffectSound::Coin, 1.0f);
    sm->PlayEffect(EffectSound::Touch, 0.5f);
    Advance(rt, 0.55f);
    EXPECT_EQ(Effects(audio), (std::vector<std::string>{"effect:sounds/coin.ogg"}))
        << "at 0.5 s the first request plays";
    Advance(rt, 0.5f);
    EXPECT_EQ(Effects(audio),
              (std::vector<std::string>{"effect:sounds/coin.ogg", "effect:sounds/touch.ogg"}));
}

TEST(SoundManager, SoundOffIsSilent) {
    RecordingAudio audio;
    SoundOff off;
    Runtime rt;
    rt.services.Provide<AudioDevice>(audio);
    rt.services.Provide<PlayerSettingsStore>(off);
    auto* sm = Object::Create("SoundManager")->AddComponent<SoundManager>();
    sm->ApplySetting();
    sm->PlayEffect(EffectSound::Touch, 0);
    sm->PlayEffect(EffectSound::Coin, 0.2f);
    sm->PlayBGM();
    Advance(rt, 0.5f);
    // The single stop is all that reaches the device: the immediate effect, the delayed effect and
    // the music add nothing.
    EXPECT_EQ(Effects(audio), (std::vector<std::string>{"stop"}));
    EXPECT_FALSE(sm->isMusicPlaying());
}

namespace {
// Being both a Component and an IBackable, one instance can serve as both arguments of
// PushScreenBack.
struct CountingBack : Component, IBackable {
    int backs = 0;
    void OnBack() override { ++backs; }
};
// One frame with the key down, then one without it. The key is set after BeginFrame, which starts
// the frame's input afresh, and the second BeginFrame keeps a single press from acting twice.
void PressBack(Runtime& rt) {
    rt.input.BeginFrame();
    rt.input.backKeyDown = true;
    rt.Frame(kDt);
    rt.input.BeginFrame();
    rt.Frame(kDt);
}
} // namespace

TEST(ScreenBack, OverlaysFirstThenTheScreenOnce) {
    Runtime rt;
    auto* screen = Object::Create("Screen")->AddComponent<CountingBack>();
    PushScreenBack(*screen, *screen);
    Object* popup = Object::Create("Popup");
    rt.layers->Push(popup);
    // Lets a frame pass before the key, so the popup is already open when the press arrives.
    rt.Frame(kDt);
    EXPECT_EQ(rt.layers->TopOverlay(), popup);
    PressBack(rt);
    EXPECT_EQ(screen->backs, 0) << "an open popup takes the key first";
    EXPECT_FALSE(popup->activeSelf()) << "and closes";
    EXPECT_EQ(rt.layers->TopOverlay(), nullptr) << "the screen's own action covers nothing";
    PressBack(rt);
    EXPECT_EQ(screen->backs, 1);
    PressBack(rt);
    EXPECT_EQ(screen->backs, 1) << "a second press before the next screen pushes its own does nothing";
}

// The destroyed screen pushed its action last, so it would have been the first to receive the key.
// After a frame only the lower screen's object is left in the stack.
TEST(ScreenBack, ForgetsTheActionsOfDestroyedScreens) {
    Runtime rt;
    auto* below = Object::Create("Below")->AddComponent<CountingBack>();
    Object* gone = Object::Create("Gone");
    PushScreenBack(*below, *below);
    auto* goneBack = gone->AddComponent<CountingBack>();
    PushScreenBack(*goneBack, *goneBack);
    rt.Destroy(gone);
    rt.Frame(kDt);
    EXPECT_EQ(rt.layers->Layers(), (std::vector<Object*>{below->object()}));
    PressBack(rt);
    EXPECT_EQ(below->backs, 1) << "the key skips the destroyed action and reaches the one below";
}

class ToastTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.services.Provide<Texts>(texts);
        // The banner's text takes its font from the run's country manager.
        rt.services.Provide<CountryManager>(
            *Object::Create("CountryManager")->AddComponent<CountryManager>());
        // The template and the Canvas are ready before a test calls InitToastMgr.
        RegisterToastTemplate(rt.resources);
        Object::Create("Canvas");
        tm = Object::Create("ToastManager")->AddComponent<ToastManager>();
    }
    TestTexts texts; // outlives the run that uses it
    Runtime rt;
    ToastManager* tm = nullptr;
};

// This test skips InitToastMgr on purpose: an early message is lost, not saved for later.
TEST_F(ToastTest, PushBeforeInitIsDropped) {
    tm->PushMessage("gameRule1");
    EXPECT_TRUE(tm->messagekeyQueue.empty());
    EXPECT_FALSE(tm->isShowing());
}

// A message shown at once leaves the queue and becomes currKey, so copies have to be compared with
// the key on display as well as with those waiting.
TEST_F(ToastTest, DuplicatesDropAndKeysFollowEachOther) {
    tm->InitToastMgr();
    tm->PushMessage("gameRule1");
    tm->PushMessage("gameRule1");
    tm->PushMessage("gameRule1");
    EXPECT_TRUE(tm->messagekeyQueue.empty()) << "shown once; the copies were dropped";
    EXPECT_EQ(tm->currKey, "gameRule1");
    tm->PushMessage("gameRule2");
    EXPECT_EQ(tm->messagekeyQueue.size(), 1u);
    // The slide overshoots past -180 before settling.
    float lowest = 0;
    // Thirty frames are half a second, enough for the slide to overshoot and settle.
    for (int i = 0; i < 30; ++i) {
        rt.Frame(kDt);
        lowest = std::min(lowest, tm->currToast->rect().anchoredPosition.y);
    }
    // The extra half unit keeps rounding around -180 from passing as an overshoot.
    EXPECT_LT(lowest, -180.5f);
    EXPECT_FLOAT_EQ(tm->currToast->rect().anchoredPosition.y, -180);
    Advance(rt, tm->viewTime + tm->toastWaitInterval);
    EXPECT_EQ(tm->currKey, "gameRule2");
    // Covers the whole turn of the second message, its slide included, with 0.1 s to spare.
    Advance(rt, 0.4f + tm->viewTime + tm->toastWaitInterval + 0.1f);
    EXPECT_FALSE(tm->isShowing());
    EXPECT_TRUE(tm->currKey.empty());
}

TEST_F(ToastTest, ResetDuringSlideHidesAtOnce) {
    tm->InitToastMgr();
    tm->PushMessage("gameRule1");
    tm->PushMessage("gameRule2");
    // Six frames in, the toast is still sliding.
    Advance(rt, 0.1f);
    tm->ResetMessageQueue();
    EXPECT_EQ(tm->currToast->rect().anchoredPosition, Vec2(0, 0));
    EXPECT_TRUE(tm->messagekeyQueue.empty());
    // Three seconds more show that no leftover slide moves the toast and the dropped second
    // message does not appear.
    Advance(rt, 3);
    EXPECT_EQ(tm->currToast->rect().anchoredPosition, Vec2(0, 0));
}
