#include "app/Boot.h"

#include "frame/GlobalValue.h"
#include "frame/SceneType.h"
#include "frame/StartScreens.h"
#include "platform/core/Runtime.h"

void BootGame(Runtime& rt) {
    GlobalValue::Reset();
    RegisterStartScreens(rt.resources);
    rt.screens.Activate(SceneTypeName(SceneType::Splash));
}
