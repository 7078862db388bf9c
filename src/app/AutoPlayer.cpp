#include "app/AutoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/SceneType.h"
#include "frame/ScreenFlow.h"
#include "gameui/GameContext.h"
#include "levelselect/Brimvale.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/LayerStack.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/ExampleBlock.h"
#include "puzzle/InGameController.h"
#include "puzzle/SolvingArea.h"
#include "puzzle/model/LevelSolver.h"
#include "result/ResultScene.h"

namespace {
// The player's hand: gestures become pointer reports, one batch per frame, as a device gives them.
class AutoPlayer : public Component {
public:
    int levels = 1;
    bool paced = false;

    void Start() override { StartRoutine(Play()); }

private:
    // Frames a move of one block takes, and the pause after a word.
    int StepFrames() const { return paced ? 9 : 2; }
    float WordPause() const { return paced ? 0.6f : 0.1f; }

    const std::string& Screen() const { return runtime().screens.currentScreen(); }

    // Something over the screen that the back key closes first, as it is for a player: a popup,
    // a tutorial, a cross-promotion view, the device's alert (the store-review question).
    bool Covered() const { return runtime().layers->TopOverlay() != nullptr; }

    static Vec2 Centre(Object* o) { return o->rect().PixelRect().Center(); }

    void Tap(Object* o) {
        Vec2 c = Centre(o);
        runtime().QueueScriptedFrame({{{c, PointerAction::Press}}});
        runtime().QueueScriptedFrame({{{c, PointerAction::Release}}});
    }

    // A finger from block to block: down on the first, through the line between each pair, up on the last.
    void Trace(const std::vector<Vec2>& points) {
        Runtime& rt = runtime();
        rt.QueueScriptedFrame({{{points.front(), PointerAction::Press}}});
        for (size_t i = 1; i < points.size(); ++i)
            for (int k = 1; k <= StepFrames(); ++k)
                rt.QueueScriptedFrame(
                    {{{Lerp(points[i - 1], points[i], float(k) / StepFrames()), PointerAction::Move}}});
        rt.QueueScriptedFrame({{{points.back(), PointerAction::Release}}});
    }

    Routine WaitScript() {
        while (!runtime().ScriptDone())
            co_await NextFrame{};
    }

    // Waits up to `seconds` of game time for `done`; false when it never held.
    Routine WaitFor(std::function<bool()> done, float seconds, bool* held) {
        double until = runtime().time.time + seconds;
        while (!done() && runtime().time.time < until)
            co_await NextFrame{};
        *held = done();
    }

    void Fail(const std::string& why) {
        std::fprintf(stderr, "autoplay: %s\n", why.c_str());
        runtime().Quit(1);
    }

    Routine Play() {
        Runtime& rt = runtime();
        bool ok = false;
        // The start-up: a first start on a Korean or Japanese phone asks which puzzles to play.
        co_await StartRoutine(
            WaitFor([&] { return Screen() == "SelectStage" || rt.FindObject("CheckCountry"); }, 20, &ok));
        for (const char* choice : {"KoreanButton", "JapaneseButton"})
            if (Object* b = rt.FindObject(choice); b && Screen() == "Splash") Tap(b);
        co_await StartRoutine(WaitFor([&] { return Screen() == "SelectStage"; }, 20, &ok));
        if (!ok) co_return Fail("the stage selection never came");

        for (int played = 0; played < levels;) {
            if (Screen() != "InGame") {
                // Play the challenging level: through the stage and level selections.
                StageLevel at = GameContext::Of(rt).store.GetLastStageLevel();
                // On the level select, the challenging level's button, once any offer is closed.
                for (const std::string& button :
                     {std::string("playButton"), Brimvale::ButtonName(at.levelIdx)}) {
                    co_await StartRoutine(WaitFor([&] { return rt.FindObject(button) != nullptr; }, 10, &ok));
                    if (!ok) co_return Fail("no " + button + " on " + Screen());
                    // Popups a screen opens on its own (the setting tutorial of a first start, the
                    // free-coin offer of the level select) close with the back key first.
                    co_await WaitForSeconds{paced ? 0.5f : 0.1f};
                    while (Covered()) {
                        rt.QueueScriptedFrame({{}, true});
                        co_await StartRoutine(WaitScript());
                        co_await WaitForSeconds{paced ? 0.4f : 0.1f};
                    }
                    Tap(rt.FindObject(button));
                    co_await StartRoutine(WaitScript());
                    co_await WaitForSeconds{paced ? 0.5f : 0.1f};
                }
                co_await StartRoutine(WaitFor([&] { return Screen() == "InGame"; }, 10, &ok));
                if (!ok) co_return Fail("the level never opened");
            }
            InGameController* ctl = nullptr;
            co_await StartRoutine(WaitFor(
                [&] {
                    ctl = rt.FindComponent<InGameController>();
                    return ctl && ctl->isPlaying() && ctl->solvingArea && ctl->solvingArea->isInit();
                },
                10, &ok));
            if (!ok) co_return Fail("no level in play");
            const StageLevel level = rt.services.Get<ScreenFlow>().Place();
            co_await WaitForSeconds{paced ? 0.8f : 0.3f};
            // Popups over the grid (tutorials, notices) close with the back key, as a player would.
            while (Covered()) {
                rt.QueueScriptedFrame({{}, true});
                co_await StartRoutine(WaitScript());
                co_await WaitForSeconds{paced ? 0.4f : 0.1f};
            }
            if (!ctl->solvingArea) co_return Fail("the grid went away");
            auto strokes = SolutionStrokes(*ctl->solvingArea);
            if (!strokes) co_return Fail("level " + level.ToString() + " has no solution");
            for (const auto& points : *strokes) {
                Trace(points);
                co_await StartRoutine(WaitScript());
                co_await WaitForSeconds{WordPause()};
            }
            // A category the last words completed holds the result until its popup is closed.
            const double until = rt.time.time + 20;
            while (!rt.FindComponent<ResultScene>() && rt.time.time < until) {
                if (Covered() && rt.FindComponent<InGameController>() &&
                    !rt.FindComponent<InGameController>()->isPlaying()) {
                    co_await WaitForSeconds{paced ? 1.5f : 1.0f};
                    rt.QueueScriptedFrame({{}, true});
                    co_await StartRoutine(WaitScript());
                }
                co_await NextFrame{};
            }
            if (!rt.FindComponent<ResultScene>())
                co_return Fail("level " + level.ToString() + " was not cleared");
            ++played;
            // The next button is live once the result's clip has brought it in.
            co_await WaitForSeconds{paced ? 2.0f : 1.2f};
            while (Covered()) {
                rt.QueueScriptedFrame({{}, true});
                co_await StartRoutine(WaitScript());
                co_await WaitForSeconds{0.2f};
            }
            if (played == levels) break;
            if (Object* next = rt.FindObject("NextButton")) Tap(next);
            co_await StartRoutine(WaitScript());
            co_await StartRoutine(
                WaitFor([&] { return Screen() != "InGame" || (rt.FindComponent<ResultScene>() == nullptr); },
                        10, &ok));
        }
        rt.Quit(0);
    }
};
} // namespace

std::optional<std::vector<std::vector<Vec2>>> SolutionStrokes(const SolvingArea& grid) {
    // The grid as it stands: found blocks are gone from it, so a level part played is solved for the rest.
    const auto size = size_t(grid.letterBlocks().size());
    const std::vector<std::string>& found = grid.answerList().found();
    LevelGrid map(size, std::vector<std::string>(size, "0"));
    std::vector<std::string> left;
    for (const std::string& a : grid.answerList().answers())
        if (std::find(found.begin(), found.end(), a) == found.end()) left.push_back(a);
    for (auto& b : grid.letterBlocks().blocks())
        if (b && !b->isDone) map[size_t(b->myPos.y)][size_t(b->myPos.x)] = b->myText;
    LevelSolution solution = LevelSolver(left, map).Solve();
    if (solution.status != SolveStatus::Solved) return std::nullopt;
    std::vector<std::vector<Vec2>> strokes;
    for (const auto& path : solution.paths) {
        std::vector<Vec2> points;
        for (const GridCell& cell : path)
            for (auto& b : grid.letterBlocks().blocks())
                if (b && !b->isDone && b->myPos.x == cell.col && b->myPos.y == cell.row)
                    points.push_back(b->object()->rect().PixelRect().Center());
        if (points.size() != path.size()) return std::nullopt;
        strokes.push_back(std::move(points));
    }
    return strokes;
}

void StartAutoplay(Runtime& rt, int levels, bool paced) {
    Object* o = rt.CreateObject("AutoPlayer");
    rt.KeepAcrossScreens(o);
    auto* player = o->AddComponent<AutoPlayer>();
    player->levels = levels;
    player->paced = paced;
}
