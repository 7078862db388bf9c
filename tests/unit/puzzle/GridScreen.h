#pragma once
// A small in-game screen on the headless host, built the way the real one is: a canvas with the
// letter grid made from the game's own templates, its answer list, the trace text, the reset and
// hint buttons' animators, the touch trail, the toast banner and a controller in play; the real
// content and player store on a data folder of the test's own. Pointer input goes through the
// host's reports and the event system, as a finger's would.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/BrimvaleServices.h"
#include "app/GameServices.h"
#include "blocks/AnswerCell.h"
#include "blocks/AnswerCellRoot.h"
#include "blocks/BlockTemplates.h"
#include "frame/CountryManager.h"
#include "frame/GameColor.h"
#include "frame/ScreenFlow.h"
#include "frame/Toast.h"
#include "frame/TouchParticle.h"
#include "frame/UiBuild.h"
#include "gameui/GameContext.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/CollectEffect.h"
#include "puzzle/ExampleBlock.h"
#include "puzzle/InGameController.h"
#include "puzzle/PuzzleTemplates.h"
#include "puzzle/SolvingArea.h"

// A fresh, empty folder, removed with the value.
struct TestFolder {
    std::string path;
    TestFolder() {
        std::string t = "/tmp/brimvale-grid-XXXXXX";
        path = mkdtemp(t.data());
    }
    ~TestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The controller in play without its screen: the tests lay their own levels out, and its clear
// routine waits longer than any test looks, so the grid stays as the last trace left it.
struct GridTestController : InGameController {
    GridTestController() { endDelay = 1000; }
    void Awake() override {}
    void Start() override {}
    // A level is in play again (what StartGame does for the blocks, without laying out a level).
    void Resume() { SetPlaying(true); }
};

struct GridScreen {
    // A canvas point relative to the screen's centre as a screen pixel, on the 720 × 1280 screen.
    static Vec2 Px(Vec2 canvas) { return {360 + canvas.x, 640 + canvas.y}; }

    explicit GridScreen(CountryType ct = CountryType::English, std::string dataDir = "", int stageIdx = 0,
                        int width = 720, int height = 1280) {
        if (dataDir.empty()) {
            own = std::make_unique<TestFolder>();
            dataDir = own->path;
        }
        HostOptions o;
        o.headless = true;
        o.screenWidth = width;
        o.screenHeight = height;
        o.lang = "en-US";
        o.contentDir = BV_SOURCE_DIR "/content";
        o.dataDir = dataDir;
        host = std::make_unique<HeadlessHost>(o, [&](Runtime& rt) { Boot(rt, ct, stageIdx); });
        host->Step();
    }

    Runtime& rt() { return host->runtime(); }
    ScreenFlow& Flow() { return rt().services.Get<ScreenFlow>(); }
    GameContext& game() { return GameContext::Of(rt()); }

    // Starts a level with these cells ("0" for no block) and answers, and lets the blocks grow in.
    void Play(LevelGrid map, std::vector<std::string> answers) {
        level = std::move(map);
        levelAnswers = std::move(answers);
        controller->Resume();
        grid->InitSolvingArea(level, levelAnswers);
        host->StepSeconds(0.3f);
    }

    ExampleBlock* Block(int row, int col) const {
        for (const Ref<ExampleBlock>& b : grid->letterBlocks().blocks())
            if (b && b->myPos.x == col && b->myPos.y == row) return b.get();
        return nullptr;
    }
    Vec2 At(int row, int col) const { return HeadlessHost::CenterOf(Block(row, col)->object()); }

    void Press(Vec2 px) {
        host->SetPointer(px, true);
        host->Step();
    }
    void Move(Vec2 px) {
        host->SetPointer(px, true);
        host->Step();
    }
    void Release(Vec2 px) {
        host->SetPointer(px, false);
        host->Step();
    }
    // Presses the first cell's block, moves to each next one (one report a frame) and lets go there.
    void Trace(const std::vector<std::pair<int, int>>& cells) {
        Press(At(cells[0].first, cells[0].second));
        for (std::size_t i = 1; i < cells.size(); ++i)
            Move(At(cells[i].first, cells[i].second));
        Release(At(cells.back().first, cells.back().second));
    }
    // Waits out shakes, flights and fades.
    void Settle() { host->StepSeconds(0.6f); }

    // The toast keys pushed since the last call, in order; the banner is emptied for the next ones.
    std::vector<std::string> TakeToasts() {
        ToastManager& toasts = game().toasts;
        std::vector<std::string> keys;
        if (!toasts.currKey.empty()) keys.push_back(toasts.currKey);
        for (auto q = toasts.messagekeyQueue; !q.empty(); q.pop())
            keys.push_back(q.front());
        toasts.ResetMessageQueue();
        return keys;
    }
    // How many times an effect sound has played so far.
    int Played(const std::string& file) const {
        int n = 0;
        for (const auto& e : host->audio().events)
            if (e.what == "effect:sounds/" + file) ++n;
        return n;
    }
    bool Jumping() const { return resetAni->GetBool("isJumping"); }

    std::unique_ptr<TestFolder> own;
    std::unique_ptr<HeadlessHost> host;
    Ref<SolvingArea> grid;
    Ref<GridTestController> controller;
    Ref<Animator> resetAni;
    Ref<Animator> hintAni;
    Ref<Text> showText;
    Ref<TouchParticle> trail;
    LevelGrid level;
    std::vector<std::string> levelAnswers;

private:
    void Boot(Runtime& rt, CountryType ct, int stageIdx) {
        Log::SetEnabled(false);
        rt.services.Provide<BrimvaleServices>(std::make_unique<BrimvaleServices>(rt));
        GameContext& game = StartGameServices(rt);
        game.country.ApplyCountryType(ct, false);
        game.Get<ScreenFlow>().SetPlace({stageIdx, 0});
        RegisterToastTemplate(rt.resources);
        RegisterBlockTemplates(rt.resources);
        RegisterPuzzleTemplates(rt.resources);
        rt.resources.Register("GridTestScreen", [](Object*) { return BuildScreen(); });
        Object* root = rt.resources.Instantiate("GridTestScreen");
        game.toasts.InitToastMgr();
        grid = root->GetComponentInChildren<SolvingArea>(true);
        controller = root->GetComponentInChildren<GridTestController>(true);
        resetAni = root->FindDeep("ResetButton")->GetComponent<Animator>();
        hintAni = root->FindDeep("HintButton")->GetComponent<Animator>();
        showText = grid->showText;
        trail = grid->touchParticle;
    }

    static Object* BuildScreen() {
        Object* canvas = UiBuild::CanvasRoot("Canvas");
        const StageTheme theme = GameColor::GetCurrTheme(canvas->runtime());
        UiBuild::FullImage(canvas, "Background", theme.bg)->raycastTarget = false;
        Object* field = Object::Create("SolvingArea", canvas);
        field->rect().SetFixed({0.5f, 0.5f}, {720, 1280});
        Object* list = Object::Create("AnswerList", field);
        list->rect().SetFixed({0.5f, 0.5f}, {720, 400});
        Text* show = UiBuild::TextAt(field, "ShowText", "", 56, Color::White(), {680, 90}, {0, 530});

        auto button = [&](const char* name, Vec2 at) {
            // Only the animators matter here; the buttons take no touches.
            Image* b = UiBuild::ImageAt(canvas, name, "art/circle.svg", (*theme.buttons)[0], {96, 96}, at);
            b->raycastTarget = false;
            Image* icon = UiBuild::ImageAt(b->object(), "Icon", "", Color::White(), {40, 40});
            icon->rounded = 8;
            icon->raycastTarget = false;
            return b->object()->AddComponent<Animator>();
        };
        Animator* reset = button("ResetButton", {170, -40});
        PuzzleTemplates::AddResetButtonClips(*reset, "Icon");
        Animator* hint = button("HintButton", {-170, -40});
        PuzzleTemplates::AddHintButtonClips(*hint);

        Object* trailObj = Object::Create("TouchParticle", canvas);
        trailObj->rect().SetFixed({0.5f, 0.5f}, {10, 10});
        auto* ps = trailObj->AddComponent<ParticleSystem>();
        auto* trail = trailObj->AddComponent<TouchParticle>();
        trail->ps = ps;
        auto* effect = Object::Create("CollectEffect", canvas)->AddComponent<CollectEffect>();

        auto* area = field->AddComponent<SolvingArea>();
        area->letterBlockTemplates = PuzzleTemplates::LetterBlockNames();
        area->answerRowTemplate = BlockTemplates::kAnswerRow;
        area->showText = show;
        area->ansCellParent = list;
        area->ansCellParentTrs = list;
        area->collectEffect = effect;
        area->touchParticle = trail;
        area->resetButtonAni = reset;
        area->hintButtonAni = hint;
        area->hintRotateStartTime = 15;
        area->hintRotateInterval = 10;
        area->wrongCntMax = 3;
        auto* controller = Object::Create("InGameController", canvas)->AddComponent<GridTestController>();
        controller->solvingArea = area;
        area->controller = controller;
        return canvas;
    }
};
