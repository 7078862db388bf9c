/*
 * Builds the managers that live for the whole run and publishes each one in the registry as soon
 * as it exists, so a later one can look up an earlier one. The GameContext comes last because it
 * holds the managers made here together with the store, stage maps and collection, which must
 * already be registered.
 */
#include "app/GameServices.h"

#include <memory>

#include "app/BrimvaleServices.h"
#include "crosspromotion/NewCrossPromotionManager.h"
#include "frame/CountryManager.h"
#include "frame/ScreenFlow.h"
#include "frame/SoundManager.h"
#include "frame/StartupParticipants.h"
#include "frame/Toast.h"
#include "gameui/CloudQuestionKey.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/StageMapManager.h"
#include "rewards/ADManager.h"
#include "rewards/NativeReviewManager.h"

namespace {
// A manager on a persistent object of its own, installed in the registry.
template <class T> T& Start(Runtime& rt) {
    Object* o = rt.CreateObject(TypeName<T>());
    rt.KeepAcrossScreens(o);
    T& made = *o->AddComponent<T>();
    // The registry gets a reference here, while the object holds the component. The object
    // therefore has to outlive screen changes for the entry to stay valid.
    rt.services.Provide<T>(made);
    return made;
}
} // namespace

GameContext& StartGameServices(Runtime& rt) {
    ServiceRegistry& s = rt.services;
    s.Provide<ScreenFlow>(std::make_unique<ScreenFlow>(rt.screens));
    // The game's own services join the start-up first, before any room's participant.
    s.Provide<StartupParticipants>(std::make_unique<StartupParticipants>()).Join(s.Get<BrimvaleServices>());
    Start<ADManager>(rt);
    CountryManager& country = Start<CountryManager>(rt);
    Start<NewCrossPromotion::NewCrossPromotionManager>(rt);
    SoundManager& sound = Start<SoundManager>(rt);
    PopupManager& popups = Start<PopupManager>(rt);
    // This component shares the popup manager's object, so it lasts as long as that manager
    // without a registry entry of its own.
    popups.object()->AddComponent<CloudQuestionKey>();
    ToastManager& toasts = Start<ToastManager>(rt);
    Start<NativeReviewManager>(rt);
    return s.Provide<GameContext>(
        std::make_unique<GameContext>(rt, s.Get<PlayerPrefsManager>(), s.Get<StageMapManager>(),
                                      s.Get<CollectingManager>(), country, sound, toasts, popups));
}
