#include "frame/Loading.h"

#include "frame/CountryManager.h"
#include "frame/GameServices.h"
#include "frame/GameUtil.h"
#include "frame/GlobalValue.h"
#include "frame/SceneType.h"
#include "frame/Splash.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"

void Loading::Start() {
    GameServices::Get().ResetCoinAdButtons();
    if (GlobalValue::nextScene == SceneTypeName(SceneType::SelectStage))
        GameServices::Get().StartCrossPromotion();
    if (scaler) scaler->matchWidthOrHeight = GameUtil::GetScaleMatch();
    SizeBackground(bgImage);
    ShowLogoSprite(logoImg, splash, CountryManager::Instance()->currCountryType());
    StartRoutine(StartLoad());
}

Routine Loading::StartLoad() {
    Runtime& rt = runtime();
    asyncOp = rt.screens.LoadScreenAsync(GlobalValue::nextScene);
    asyncOp->allowSceneActivation = false;
    float elapsed = 0;
    for (;;) {
        if (elapsed < minDelay) {
            elapsed += rt.time.deltaTime;
            co_await NextFrame{};
        } else {
            asyncOp->allowSceneActivation = true;
            co_return;
        }
    }
}
