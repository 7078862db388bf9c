/*
 * Moves or shrinks rectangles on the screen sizes that IsIphoneX accepts. The attach methods set
 * the edge and margin first, because ApplySafeArea reads both.
 */
#include "frame/SafeAreaSetter.h"

#include "frame/GameUtil.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

void SafeAreaSetter::ApplySafeArea() {
    if (!GameUtil::IsIphoneX(runtime().device)) return;
    // A user offset wins over the margin, even one just passed to an attach method.
    float offset = isUserOffset ? userOffset : _margin;
    if (isTopStretch)
        rect().anchoredPosition.y -= offset;
    else if (isBottomStretch)
        rect().anchoredPosition.y += offset;
}

void SafeAreaSetter::TopAttach(float margin) {
    isTopStretch = true;
    isBottomStretch = false;
    _margin = margin;
    ApplySafeArea();
}

void SafeAreaSetter::BottomAttach(float margin) {
    isTopStretch = false;
    isBottomStretch = true;
    _margin = margin;
    ApplySafeArea();
}

void SafeAreaScaler::Awake() {
    if (GameUtil::IsIphoneX(runtime().device)) rect().localScale = {0.9f, 0.9f, 0.9f};
}
