// Frames of the word collection (software renderer): the list in the level, the list with a
// category open over its dimming, and a level with the collection effect playing over a word.
#include <benchmark/benchmark.h>

#include "Scenario.h"

#include "app/Boot.h"
#include "collection/CollectDetailPopup.h"
#include "collection/CollectPopup.h"
#include "frame/ScreenFlow.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Object.h"
#include "platform/headless/HeadlessHost.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/CollectEffect.h"
#include "puzzle/ExampleBlock.h"
#include "puzzle/InGameController.h"
#include "puzzle/SolvingArea.h"
#include "puzzle/model/CollectingManager.h"

namespace {
// 0: the list, 1: the list with its first category open, 2: the effect over a word.
void BM_FrameCollection(benchmark::State& state) {
    HeadlessHost host(PhoneOptions("en-US", ""), BootGame);
    Runtime& rt = host.runtime();
    host.StepUntil([&] { return rt.screens.currentScreen() == "SelectStage"; }, 5);
    rt.services.Get<ScreenFlow>().PlayLevel({0, 1});
    host.StepSeconds(0.5f);
    PopupManager* popups = &GameContext::Of(rt).popups;
    while (!popups->popupStack().empty())
        popups->PopHidePopup();
    const int what = int(state.range(0));
    CollectEffect* fx = nullptr;
    std::vector<ExampleBlock*> blocks;
    if (what < 2) {
        popups->ShowPopup(PopupType::CollectPopup);
        if (what == 1)
            if (auto* list = dynamic_cast<CollectPopup*>(popups->Popup(PopupType::CollectPopup)))
                list->OnPressedSeeMore(0);
    } else if (auto* ctl = rt.FindComponent<InGameController>()) {
        fx = ctl->solvingArea->collectEffect.get();
        for (auto& b : ctl->solvingArea->letterBlocks().blocks())
            if (b && blocks.size() < 4) blocks.push_back(b.get());
    }
    host.StepSeconds(0.5f); // caches warm, as in play
    host.Render();
    int frame = 0;
    for (auto _ : state) {
        // The effect starts again every 1.5 s, so the bar, the stars and the icon keep moving.
        if (fx && frame++ % 90 == 0) fx->StartCollectEffect({0, -210}, 4, 0.8f, blocks);
        host.Step(1);
        host.Render();
    }
    const char* labels[] = {"list", "list + category", "effect"};
    state.SetLabel(labels[what]);
}
} // namespace

BENCHMARK(BM_FrameCollection)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

namespace {
// Word `i` of a made-up category: letters only, all different.
std::string MadeUpWord(int i) {
    std::string w = "Q";
    for (int n = i + 26; n > 0; n /= 26)
        w += char('A' + n % 26);
    return w;
}

// The first category grown to `words` words, every one collected, open over the list in a level.
void BM_FrameCollectionCategory(benchmark::State& state) {
    HeadlessHost host(PhoneOptions("en-US", ""), BootGame);
    Runtime& rt = host.runtime();
    host.StepUntil([&] { return rt.screens.currentScreen() == "SelectStage"; }, 5);
    GameContext& game = GameContext::Of(rt);
    const int words = int(state.range(0));
    std::vector<std::string> all;
    for (int i = 0; i < words; ++i)
        all.push_back(MadeUpWord(i));
    game.collection.currCollectList.at(0).words = all;
    game.store.GetCollecting().at(0).elementList = all;
    rt.services.Get<ScreenFlow>().PlayLevel({0, 1});
    host.StepSeconds(0.5f);
    PopupManager* popups = &game.popups;
    while (!popups->popupStack().empty())
        popups->PopHidePopup();
    popups->ShowPopup(PopupType::CollectPopup);
    if (auto* list = dynamic_cast<CollectPopup*>(popups->Popup(PopupType::CollectPopup)))
        list->OnPressedSeeMore(0);
    host.StepSeconds(0.5f); // caches warm, as in play
    host.Render();
    for (auto _ : state) {
        host.Step(1);
        host.Render();
    }
}
} // namespace

BENCHMARK(BM_FrameCollectionCategory)->Arg(12)->Arg(600)->Arg(1000)->Unit(benchmark::kMillisecond);
