#include "app/Boot.h"

#include <memory>

#include "app/BrimvaleServices.h"
#include "crosspromotion/CrossPromotionStartup.h"
#include "frame/SceneType.h"
#include "frame/StartScreens.h"
#include "frame/Toast.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/InGameScreen.h"
#include "puzzle/PuzzleTemplates.h"
#include "screens/ScreenTemplates.h"
#include "screens/SelectLevelScreen.h"
#include "screens/SelectStageScreen.h"

namespace {
// Hands the app's focus and end to the player store, which schedules and withdraws the reminders.
struct StoreAppEvents : Component {
    void OnApplicationFocus(bool hasFocus) override {
        PlayerPrefsManager::Instance()->OnApplicationFocus(hasFocus);
    }
    void OnApplicationQuit() override { PlayerPrefsManager::Instance()->OnApplicationQuit(); }
};
} // namespace

void BootGame(Runtime& rt) {
    // The store starts here, before the splash's once-per-run step switches the logger off, so
    // switch it off first: a player sees no diagnostic lines, `--log` keeps them.
    Log::SetEnabled(false);
    rt.services.Provide<BrimvaleServices>(std::make_unique<BrimvaleServices>(rt));
    StartupParticipants::Run().Join(rt.services.Provide<NewCrossPromotion::CrossPromotionStartup>(
        std::make_unique<NewCrossPromotion::CrossPromotionStartup>()));
    Object* events = rt.CreateObject("StoreAppEvents");
    rt.KeepAcrossScreens(events);
    events->AddComponent<StoreAppEvents>();
    RegisterStartScreens(rt.resources);
    RegisterToastTemplate(rt.resources);
    RegisterScreenTemplates(rt.resources);
    RegisterPuzzleTemplates(rt.resources);
    RegisterInGameScreen(rt.resources);
    RegisterSelectStageScreen(rt.resources);
    RegisterSelectLevelScreen(rt.resources);
    rt.screens.Activate(SceneTypeName(SceneType::Splash));
}
