#include "app/Boot.h"

#include <memory>

#include "app/BrimvaleServices.h"
#include "frame/GlobalValue.h"
#include "frame/SceneType.h"
#include "frame/StartScreens.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "playerdata/records/PlayerPrefsManager.h"

namespace {
// Keeps the run's services alive exactly as long as the run.
struct ServicesHolder : Component {
    std::unique_ptr<BrimvaleServices> services;
    // Leaving or quitting schedules the reminders; coming back cancels them.
    void OnApplicationFocus(bool hasFocus) override {
        if (services) services->store().OnApplicationFocus(hasFocus);
    }
    void OnApplicationQuit() override {
        if (services) services->store().OnApplicationQuit();
    }
    void OnDestroy() override {
        GameServices::Install(nullptr);
        services.reset();
    }
};
} // namespace

void BootGame(Runtime& rt) {
    GlobalValue::Reset();
    Object* holder = rt.CreateObject("GameServices");
    rt.DontDestroyOnLoad(holder);
    auto* h = holder->AddComponent<ServicesHolder>();
    h->services = std::make_unique<BrimvaleServices>(rt);
    GameServices::Install(h->services.get());
    RegisterStartScreens(rt.resources);
    rt.screens.Activate(SceneTypeName(SceneType::Splash));
}
