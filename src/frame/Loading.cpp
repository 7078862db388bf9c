/*
 * Prepares the loading screen, then loads the next screen while a timer holds back its activation.
 * Start notifies the start-up participants first, then sets up the scaler, background and logo,
 * and last starts the routine that owns the timing.
 */
#include "frame/Loading.h"

#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "frame/ScreenFlow.h"
#include "frame/Splash.h"
#include "frame/StartupParticipants.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"

void Loading::Start() {
    ServiceRegistry& services = runtime().services;
    const StartupParticipants& participants = services.Get<StartupParticipants>();
    participants.Each([](StartupParticipant& p) { p.OnStartScreen(); });
    if (services.Get<ScreenFlow>().BehindLoading() == SceneType::SelectStage)
        participants.Each([](StartupParticipant& p) { p.OnLoadingToStageSelect(); });
    Runtime& rt = runtime();
    if (scaler) scaler->matchWidthOrHeight = GameUtil::GetScaleMatch(rt.device);
    SizeBackground(bgImage.get());
    ShowLogoSprite(logoImg.get(), splash, rt.services.Get<CountryManager>().currCountryType());
    StartRoutine(StartLoad());
}

Routine Loading::StartLoad() {
    Runtime& rt = runtime();
    asyncOp = rt.services.Get<ScreenFlow>().LoadBehindLoading();
    // Held back before the first wait, so that even a quick load cannot replace the logo early.
    asyncOp->allowActivation = false;
    float elapsed = 0;
    for (;;) {
        // Frame times add up until minDelay is reached: at 0.5 seconds a frame, 1.2 takes three
        // frames.
        if (elapsed < minDelay) {
            elapsed += rt.time.deltaTime;
            co_await NextFrame{};
        } else {
            asyncOp->allowActivation = true;
            co_return;
        }
    }
}
