#pragma once
// The whole game on the headless host, moved on to a small screen that builds the popups of one
// kind of screen and a coin area the way the play screens do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "LogCapture.h"
#include "app/Boot.h"
#include "collection/CollectDetailPopup.h"
#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "frame/IBackable.h"
#include "frame/ScreenFlow.h"
#include "frame/UiBuild.h"
#include "gameui/BasePopup.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "gameui/GameUiTemplates.h"
#include "gameui/PopupManager.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/SolvingArea.h"
#include "rewards/ADManager.h"
#include "rewards/ShopPopup.h"
#include "tutorials/TutorialPopup.h"

namespace popuptest {

constexpr float kFrame = 1.f / 60.f;

// What the test screen does at its start, in the order the play screens do it.
struct TestScreen : Component, IBackable {
    SceneType scene = SceneType::SelectStage;
    int coinCnt = 10;
    std::optional<PopupType> showAtStart;
    int backActions = 0;
    Ref<CoinArea> coins;
    Ref<Object> header;
    void Start() override {
        GameContext& game = GameContext::Of(runtime());
        game.Get<ADManager>().ResetCoinAdButtons();
        PushScreenBack(*this, *this);
        if (auto* scaler = object()->GetComponent<CanvasScaler>())
            scaler->matchWidthOrHeight = GameUtil::GetScaleMatch(runtime().device);
        coins->coinCnt = coinCnt;
        coins->InitCoinArea(game.Get<ScreenFlow>().Place().stageIdx);
        game.popups.InitPopups(scene, object());
        if (showAtStart) game.popups.ShowPopup(*showAtStart);
    }
    void OnBack() override { ++backActions; }
};

// A stand-in for the result view's stage-clear popup, registered under the name the in-game
// table asks for.
struct StandInPopup : BasePopup {};

struct Options {
    SceneType scene = SceneType::SelectStage;
    std::string platform = "android";
    std::string lang = "en-US";
    CountryType content = CountryType::None; // None: the one the start-up chose
    bool firstStart = false;
    int coins = 100;
    int coinCnt = 10;
    std::optional<PopupType> showAtStart; // shown by the screen's start, as the level select's offer
    bool videoReady = false;              // whether the video service has a video when the screen starts
    int width = 1080, height = 1920;
    bool debug = false; // --debug: the developer's keys
};

class PopupScreenTest : public ::testing::Test {
protected:
    std::string dataDir;
    std::unique_ptr<HeadlessHost> host;
    LogCapture log;
    TestScreen* screen = nullptr;

    void SetUp() override {
        std::string t = (std::filesystem::temp_directory_path() / "brimvale-popups-XXXXXX").string();
        dataDir = mkdtemp(t.data());
    }
    void TearDown() override {
        host.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    Runtime& rt() { return host->runtime(); }
    GameContext& game() { return GameContext::Of(rt()); }
    PopupManager* popups() { return &game().popups; }
    CoinArea* coinArea() { return screen->coins.get(); }
    PlayerPrefsManager* store() { return &game().store; }
    ADManager* adManager() { return &game().Get<ADManager>(); }

    // Starts the game, lets it reach the stage selection, then opens the test screen.
    void Open(const Options& o = {}) {
        HostOptions h;
        h.headless = true;
        h.screenWidth = o.width;
        h.screenHeight = o.height;
        h.lang = o.lang;
        h.platform = o.platform;
        h.debug = o.debug;
        h.dataDir = dataDir;
        h.contentDir = BV_SOURCE_DIR "/content";
        host = std::make_unique<HeadlessHost>(h, BootGame);
        host->ads().available = o.videoReady;
        ASSERT_TRUE(host->StepUntil([&] { return rt().screens.currentScreen() == "SelectStage"; }, 5));
        host->Step(); // its start has used the start-up flags
        if (o.content != CountryType::None) game().country.SetCurrCountryType(o.content);
        GameContext::Of(rt()).Get<ScreenFlow>().SetFirstStart(o.firstStart);
        store()->SetCoin(o.coins);
        rt().resources.Register("StageClearPopup", [](Object* parent) {
            Image* panel = UiBuild::ImageAt(parent, "StageClearPopup", "", Color::White(), {500, 500});
            panel->object()->AddComponent<StandInPopup>();
            return panel->object();
        });
        rt().resources.Register("PopupTestScreen", [o](Object*) {
            Object* root = UiBuild::CanvasRoot("PopupTestScreen");
            UiBuild::FullImage(root, "Backdrop", UiBuild::Hex("ffb41d"));
            auto* s = root->AddComponent<TestScreen>();
            s->scene = o.scene;
            s->coinCnt = o.coinCnt;
            s->showAtStart = o.showAtStart;
            Object* header = Object::Create("Header", root);
            header->rect().SetFixed({0.5f, 1}, {720, 120}, {0, -90});
            UiBuild::FullImage(header, "HeaderBar", Color(1, 1, 1, 0.2f));
            s->header = header;
            s->coins = BuildCoinArea(header, {200, 0})->GetComponent<CoinArea>();
            UiBuild::TextAt(root, "Caption", "Brimvale", 56, Color::White(), {600, 100}, {0, 300});
            return root;
        });
        rt().screens.LoadScreen("PopupTestScreen");
        host->Step(2);
        screen = rt().FindComponent<TestScreen>();
        ASSERT_NE(screen, nullptr);
        log.Clear();
    }

    // The popup of a kind, as its class.
    template <class P> P* PopupOf(PopupType type) { return dynamic_cast<P*>(popups()->Popup(type)); }
    Object* FindIn(PopupType type, const char* path) {
        BasePopup* p = popups()->Popup(type);
        return p ? p->object()->Find(path) : nullptr;
    }
    bool DimmingOn() { return popups()->dimming && popups()->dimming->object()->activeSelf(); }
    // Taps an object through the pointer, the way a player does.
    void Tap(Object* o) {
        ASSERT_NE(o, nullptr);
        host->Tap(o);
    }
    void TapPixel(Vec2 px) {
        host->SetPointer(px, false);
        host->Step();
        host->SetPointer(px, true);
        host->Step();
        host->SetPointer(px, false);
        host->Step();
    }
    void Back() {
        host->PressBack();
        host->Step();
    }
    // One frame with the F key down.
    void PressF() {
        Input& in = rt().input;
        in.BeginFrame();
        in.fKeyDown = true;
        host->audio().now = rt().time.time;
        rt().Frame(kFrame);
        in.BeginFrame();
    }
    int Count(const std::string& effect) {
        int n = 0;
        for (auto& e : host->audio().events)
            n += e.what == "effect:" + effect;
        return n;
    }
};

// Writes a picture of the screen when BV_SCREENSHOT_DIR names a folder (for looking at the popups).
inline void MaybeScreenshot(HeadlessHost& host, const std::string& name) {
    if (const char* dir = std::getenv("BV_SCREENSHOT_DIR"))
        host.Screenshot(std::string(dir) + "/" + name + ".png");
}

} // namespace popuptest
