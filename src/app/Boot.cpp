/*
 * Sets up a run and closes it. BootGame provides the services, starts the game's own on top of
 * them, adds one lasting object that listens to app events, fills the resources with templates and
 * screens, and then lets the screen flow begin. From there the listener passes focus and quit to
 * the player store and turns store notices into toasts. On quit it also calls FinishRun, which
 * settles unsaved progress and the exit status.
 */
#include "app/Boot.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "app/BrimvaleServices.h"
#include "app/GameServices.h"
#include "blocks/BlockTemplates.h"
#include "cloud/CloudTemplates.h"
#include "collection/CollectTemplates.h"
#include "crosspromotion/CrossPromotionStartup.h"
#include "crosspromotion/NewCrossPromotionManager.h"
#include "frame/SceneType.h"
#include "frame/ScreenFlow.h"
#include "frame/StartScreens.h"
#include "frame/StartupParticipants.h"
#include "frame/Toast.h"
#include "gameui/GameContext.h"
#include "gameui/GameUiTemplates.h"
#include "levelselect/SelectLevelScreen.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/InGameScreen.h"
#include "puzzle/PuzzleTemplates.h"
#include "rewards/RewardTemplates.h"
#include "stageselect/CreditTemplates.h"
#include "stageselect/QuitTemplates.h"
#include "stageselect/SelectStageScreen.h"
#include "tutorials/TutorialTemplates.h"

namespace {
// Hands the app's focus and end to the player store, which schedules and withdraws the reminders,
// and shows what the store has to tell the player as soon as a play screen is up.
struct StoreAppEvents : Component {
    void OnApplicationFocus(bool hasFocus) override {
        GameContext::Of(runtime()).store.OnApplicationFocus(hasFocus);
    }
    void OnApplicationQuit() override {
        GameContext::Of(runtime()).store.OnApplicationQuit();
        // Comes after the store's own quit handling, so the retry also covers whatever that step
        // leaves unsaved.
        FinishRun(runtime());
    }
    void Update() override {
        const std::string& screen = runtime().screens.currentScreen();
        if (screen != SceneTypeName(SceneType::SelectStage) &&
            screen != SceneTypeName(SceneType::SelectLevel) && screen != SceneTypeName(SceneType::InGame))
            return;
        // Notices are taken only past the screen check above, so one raised during the splash is
        // not used up before a play screen can show it.
        for (const auto& [kind, detail] : runtime().services.Get<BrimvaleServices>().TakeNotices())
            GameContext::Of(runtime()).toasts.PushNotice(NoticeKey(kind, detail));
    }
    // The text key of a notice in the interface tables.
    static std::string NoticeKey(StoreNotice kind, const std::string& detail) {
        if (kind == StoreNotice::DamagedKept) return "damagedKept";
        // The detail is matched as text against what SaveFailReason gives for the error number, so
        // both sides must keep using that function. A reason other than these two falls through to
        // the unreachable text.
        if (detail == PlayerPrefsManager::SaveFailReason(ENOSPC)) return "saveFailedDiskFull";
        if (detail == PlayerPrefsManager::SaveFailReason(EROFS)) return "saveFailedReadOnly";
        return "saveFailedUnreachable";
    }
};
} // namespace

int FinishRun(Runtime& rt) {
    PlayerPrefsManager* store = rt.services.Find<PlayerPrefsManager>();
    // With no store provided there is nothing to save, and the status passes through unchanged.
    if (!store || store->RetryUnsaved()) return rt.exitCode;
    std::fprintf(stderr, "brimvale: progress made in this run was not saved: %s\n",
                 store->UnsavedReason().c_str());
    // An earlier failure keeps its own status: 1 stays 1, while 0 becomes 3. It is stored in the
    // runtime because OnApplicationQuit ignores the returned value.
    if (rt.exitCode == 0) rt.exitCode = 3;
    return rt.exitCode;
}

void BootGame(Runtime& rt) {
    // The store starts here, before the splash's once-per-run step switches the logger off, so
    // switch it off first: a player sees no diagnostic lines, `--log` keeps them.
    Log::SetEnabled(false);
    rt.services.Provide<BrimvaleServices>(std::make_unique<BrimvaleServices>(rt));
    GameContext& game = StartGameServices(rt);
    // The services own the startup object; the participants are handed what Provide returns. It
    // needs the manager from the game context, so it follows StartGameServices.
    rt.services.Get<StartupParticipants>().Join(rt.services.Provide<NewCrossPromotion::CrossPromotionStartup>(
        std::make_unique<NewCrossPromotion::CrossPromotionStartup>(
            game.Get<NewCrossPromotion::NewCrossPromotionManager>())));
    Object* events = rt.CreateObject("StoreAppEvents");
    // Without this the listener would go with the first screen change, and later focus, quit and
    // notices would be missed.
    rt.KeepAcrossScreens(events);
    events->AddComponent<StoreAppEvents>();
    RegisterStartScreens(rt.resources);
    RegisterToastTemplate(rt.resources);
    RegisterGameUiTemplates(rt.resources);
    RegisterBlockTemplates(rt.resources);
    RegisterRewardTemplates(rt.resources);
    RegisterCloudTemplates(rt.resources);
    RegisterTutorialTemplates(rt.resources);
    RegisterCollectTemplates(rt.resources);
    RegisterCreditTemplates(rt.resources);
    RegisterQuitTemplates(rt.resources);
    RegisterPuzzleTemplates(rt.resources);
    RegisterInGameScreen(rt.resources);
    RegisterSelectStageScreen(rt.resources);
    RegisterSelectLevelScreen(rt.resources);
    // Kept last, since the first screen may need any template registered above.
    rt.services.Get<ScreenFlow>().Begin();
}
