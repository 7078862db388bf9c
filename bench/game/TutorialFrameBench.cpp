// A frame of the stage screen with the tutorial or the settings popup open (software renderer):
// the tutorial's page animation moves the hand and lights blocks every frame.
#include <benchmark/benchmark.h>

#include "Scenario.h"

#include "app/Boot.h"
#include "frame/SceneType.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Object.h"
#include "platform/headless/HeadlessHost.h"

namespace {
void BM_FrameTutorialPopup(benchmark::State& state) {
    const HostOptions o = PhoneOptions("en-US", "", int(state.range(0)), int(state.range(1)));
    const PopupType shown = state.range(2) == 0 ? PopupType::TutorialPopup : PopupType::CreditPopup;
    HeadlessHost host(o, BootGame);
    Runtime& rt = host.runtime();
    host.StepUntil([&] { return rt.screens.currentScreen() == "SelectStage"; }, 5);
    host.Step(2);
    PopupManager* popups = &GameContext::Of(rt).popups;
    if (!popups->IsInPopupDic(shown))
        if (Object* root = rt.FindObject(SceneTypeName(SceneType::SelectStage)))
            popups->InitPopups(SceneType::SelectStage, root);
    popups->ShowPopup(shown);
    host.StepSeconds(0.5f); // caches warm, as in play
    host.Render();
    for (auto _ : state) {
        host.Step(1);
        host.Render();
    }
    state.SetLabel(PopupTypeName(shown));
}
} // namespace

BENCHMARK(BM_FrameTutorialPopup)->Args({1080, 1920, 0})->Args({1080, 1920, 1})->Unit(benchmark::kMillisecond);
