#include "app/AutoPlayer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "frame/CountryManager.h"
#include "frame/SceneType.h"
#include "frame/ScreenFlow.h"
#include "gameui/GameContext.h"
#include "levelselect/Brimvale.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayerStack.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/ExampleBlock.h"
#include "puzzle/InGameController.h"
#include "puzzle/SolvingArea.h"
#include "puzzle/model/LevelSolver.h"
#include "puzzle/model/StageMapManager.h"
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
    Object* Cover() const { return runtime().layers->TopOverlay(); }

    // What the run could not get past, by name: the top overlay and the screen under it.
    std::string Where() const {
        Object* top = Cover();
        return (top ? top->name + " over " : std::string()) + Screen();
    }

    // The overlay's own close button, for one the back key leaves up.
    static Object* CloseButton(Object* root) {
        std::vector<Button*> buttons;
        root->GetComponentsInChildren(buttons);
        for (Button* b : buttons) {
            std::string name = b->object()->name;
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (name.find("close") != std::string::npos) return b->object();
        }
        return nullptr;
    }

    // Closes whatever covers the screen, top first, as a player would: the back key, then the
    // overlay's own close button when the key left it up. `stuck` names the overlay that stayed.
    Routine Uncover(std::string* stuck) {
        Runtime& rt = runtime();
        stuck->clear();
        for (int closed = 0; closed < 40; ++closed) {
            // One that has just come is let settle first, and may be gone by then (a dimming fade).
            co_await WaitForSeconds{paced ? 0.4f : 0.1f};
            Ref<Object> top = Cover();
            if (!top) co_return;
            const size_t entries = rt.layers->Layers().size();
            auto gone = [&] { return !top || Cover() != top.get() || rt.layers->Layers().size() < entries; };
            bool ok = false;
            rt.QueueScriptedFrame({{}, true});
            co_await StartRoutine(WaitScript());
            co_await StartRoutine(WaitFor(gone, 3, &ok));
            if (ok) continue;
            if (Object* close = top ? CloseButton(top.get()) : nullptr) {
                Tap(close);
                co_await StartRoutine(WaitScript());
                co_await StartRoutine(WaitFor(gone, 3, &ok));
                if (ok) continue;
            }
            break;
        }
        *stuck = Where();
    }

    // From the stage or level select to the challenging level in play, through the play button
    // and the level's button, closing what a screen opens on its own over them (the setting
    // tutorial, the free-coin offer, the cross-promotion views, the review question).
    Routine OpenChallengingLevel(std::string* why) {
        Runtime& rt = runtime();
        const double until = rt.time.time + 30;
        std::string missing;
        bool tapped = false;
        while (Screen() != "InGame") {
            if (rt.time.time > until) {
                *why = missing.empty() ? "the level never opened on " + Where()
                       : tapped        ? missing + " on " + Where() + " led nowhere"
                                       : "no " + missing + " on " + Where();
                co_return;
            }
            co_await StartRoutine(Uncover(why));
            if (!why->empty()) {
                *why = "could not get past " + *why;
                co_return;
            }
            const StageLevel at = GameContext::Of(rt).store.GetLastStageLevel();
            missing = Screen() == "SelectStage"   ? std::string("playButton")
                      : Screen() == "SelectLevel" ? Brimvale::ButtonName(at.levelIdx)
                                                  : std::string();
            Object* button = missing.empty() ? nullptr : rt.FindObject(missing);
            if (!button || !button->activeInHierarchy()) {
                tapped = false;
                co_await NextFrame{};
                continue;
            }
            const std::string from = Screen();
            tapped = true;
            Tap(button);
            co_await StartRoutine(WaitScript());
            bool moved = false;
            co_await StartRoutine(WaitFor([&] { return Screen() != from || Cover(); }, 3, &moved));
        }
    }

    // Whether a block of the grid still shakes off a word that spelt nothing.
    static bool Shaking(const SolvingArea& grid) {
        for (const auto& b : grid.letterBlocks().blocks())
            if (b && b->isShaking) return true;
        return false;
    }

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

    // True once the level to play next lies past the last stage: the content has no level left.
    bool AllCleared() {
        GameContext& game = GameContext::Of(runtime());
        return game.store.GetLastStageLevel().stageIdx >=
               game.stageMaps.GetStageCnt(game.country.currCountryType());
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
            if (Screen() != "InGame" && AllCleared()) {
                std::fprintf(stderr, "autoplay: every level is cleared (%d played)\n", played);
                break;
            }
            if (Screen() != "InGame") {
                std::string why;
                co_await StartRoutine(OpenChallengingLevel(&why));
                if (!why.empty()) co_return Fail(why);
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
            std::string stuck;
            co_await StartRoutine(Uncover(&stuck));
            if (!stuck.empty())
                co_return Fail("could not get past " + stuck + " at level " + level.ToString());
            // A category popup comes up two seconds after the word that completed it, and one that
            // lands in the middle of a later word takes the finger: the words it swallowed are
            // traced again from the grid as it stands once it is closed.
            for (int round = 0; round < 4 && !rt.FindComponent<ResultScene>(); ++round) {
                ctl = rt.FindComponent<InGameController>();
                if (!ctl || !ctl->solvingArea) co_return Fail("the grid went away");
                Ref<SolvingArea> grid = ctl->solvingArea.get();
                if (!grid->answerList().AllFound()) {
                    // A block the swallowed word left shaking takes no press until it is still.
                    co_await StartRoutine(WaitFor([&] { return !grid || !Shaking(*grid); }, 3, &ok));
                    if (!grid) co_return Fail("the grid went away");
                    auto strokes = SolutionStrokes(*grid);
                    if (!strokes) co_return Fail("level " + level.ToString() + " has no solution");
                    for (const auto& points : *strokes) {
                        Trace(points);
                        co_await StartRoutine(WaitScript());
                        co_await WaitForSeconds{WordPause()};
                    }
                }
                // A category the last words completed holds the result until its popup is closed.
                const double until = rt.time.time + 20;
                bool swallowed = false;
                while (!rt.FindComponent<ResultScene>() && rt.time.time < until && !swallowed) {
                    if (Cover()) {
                        co_await StartRoutine(Uncover(&stuck));
                        if (!stuck.empty())
                            co_return Fail("could not get past " + stuck + " after level " +
                                           level.ToString());
                        swallowed =
                            !rt.FindComponent<ResultScene>() && grid && !grid->answerList().AllFound();
                    }
                    co_await NextFrame{};
                }
            }
            if (!rt.FindComponent<ResultScene>())
                co_return Fail("level " + level.ToString() + " was not cleared (" + Where() + ")");
            ++played;
            // The next button is live once the result's clip has brought it in; the stage-clear
            // popup comes up over it.
            co_await WaitForSeconds{paced ? 2.0f : 1.2f};
            co_await StartRoutine(Uncover(&stuck));
            if (!stuck.empty())
                co_return Fail("could not get past " + stuck + " after level " + level.ToString());
            if (played == levels) break;
            // On from the result: again while it stays, closing what came over it in between.
            const double leave = rt.time.time + 20;
            while (rt.FindComponent<ResultScene>() && Screen() == "InGame") {
                if (rt.time.time > leave)
                    co_return Fail("the result of " + level.ToString() + " stayed (" + Where() + ")");
                co_await StartRoutine(Uncover(&stuck));
                if (!stuck.empty())
                    co_return Fail("could not get past " + stuck + " after level " + level.ToString());
                Object* next = rt.FindObject("NextButton");
                if (!next || !next->activeInHierarchy()) {
                    co_await NextFrame{};
                    continue;
                }
                Tap(next);
                co_await StartRoutine(WaitScript());
                co_await StartRoutine(WaitFor(
                    [&] { return Screen() != "InGame" || !rt.FindComponent<ResultScene>() || Cover(); }, 3,
                    &ok));
            }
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
