#pragma once
// The whole game on a phone, brought to a level of the shipped stage maps the way a player gets
// there, with helpers that play it through the real pointer.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Scenario.h"
#include "app/AutoPlayer.h"
#include "frame/ScreenFlow.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Runtime.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/InGameController.h"
#include "puzzle/SolvingArea.h"
#include "result/ResultScene.h"

struct InGame {
    explicit InGame(const std::string& lang = "en-US", std::string data = "", int w = 1080, int h = 1920,
                    const std::function<void(Runtime&)>& boot = BootGame) {
        if (data.empty()) {
            own = std::make_unique<TempDir>();
            data = own->path;
        }
        host = StartPhone(lang, data, w, h, 0, boot);
        Reach();
    }
    // The game on a platform ("ios", "desktop") with the phone's other facts.
    struct OnPlatform {
        std::string name;
    };
    InGame(const std::string& lang, const OnPlatform& platform) {
        own = std::make_unique<TempDir>();
        HostOptions o = PhoneOptions(lang, own->path);
        o.platform = platform.name;
        host = std::make_unique<HeadlessHost>(o, BootGame);
        Reach();
    }
    // Brings a new game to the stage select.
    void Reach() {
        // Korean and Japanese phones ask first on a first start: take the phone's own puzzles.
        host->Step(2);
        for (const char* b : {"KoreanButton", "JapaneseButton"})
            if (Object* o = host->runtime().FindObject(b)) host->Tap(o);
        host->StepUntil([&] { return Screen() == "SelectStage"; }, 5);
    }

    Runtime& rt() { return host->runtime(); }
    const std::string& Screen() { return rt().screens.currentScreen(); }
    GameContext& Game() { return GameContext::Of(rt()); }
    PlayerPrefsManager& Store() { return Game().store; }
    InGameController* Controller() { return rt().FindComponent<InGameController>(); }
    SolvingArea& Grid() { return *Controller()->solvingArea; }
    ResultScene* Result() { return rt().FindComponent<ResultScene>(); }
    std::vector<PopupType> Popups() { return Game().popups.popupStack(); }
    // Where the flow stands: the level in play.
    StageLevel Place() { return rt().services.Get<ScreenFlow>().Place(); }

    // Opens the in-game screen at a level (as the level selection does) and lets it settle.
    // Popups it opens on its own (the tutorial, notices) stay up unless `closePopups`.
    void Open(StageLevel at, bool closePopups = true) {
        rt().services.Get<ScreenFlow>().PlayLevel(at);
        host->StepSeconds(0.5f);
        while (closePopups && !Popups().empty()) {
            host->PressBack();
            host->StepSeconds(0.2f);
        }
    }
    // Traces the rest of the level on the solver's paths, one report a frame, and lets it settle.
    bool Clear() {
        auto strokes = SolutionStrokes(Grid());
        if (!strokes) return false;
        for (const auto& s : *strokes) {
            host->Stroke(Between(s));
            host->StepSeconds(0.1f);
        }
        return host->StepUntil([&] { return Result() != nullptr; }, 10);
    }
    // The stroke of a finger: the blocks' centres and the midpoints between them.
    static std::vector<Vec2> Between(const std::vector<Vec2>& blocks) {
        std::vector<Vec2> out{blocks.front()};
        for (size_t i = 1; i < blocks.size(); ++i) {
            out.push_back(Lerp(blocks[i - 1], blocks[i], 0.5f));
            out.push_back(blocks[i]);
        }
        return out;
    }
    // How many times an effect has played.
    int Played(const std::string& file) {
        int n = 0;
        for (const auto& e : host->audio().events)
            n += e.what == "effect:sounds/" + file ? 1 : 0;
        return n;
    }
    // Writes a picture of the screen when BV_SCREENSHOT_DIR names a folder.
    void Picture(const std::string& name) {
        if (const char* dir = std::getenv("BV_SCREENSHOT_DIR"); dir && *dir)
            host->Screenshot(std::string(dir) + "/" + name + ".png");
    }

    std::unique_ptr<TempDir> own;
    std::unique_ptr<HeadlessHost> host;
};
