#pragma once
#include "platform/core/Component.h"

// Shifts its rectangle away from a notch on the six notched screen sizes (nothing elsewhere):
// down by the offset when top-stretched, up when bottom-stretched. Each apply shifts again.
class SafeAreaSetter : public Component {
public:
    bool isTopStretch = false;
    bool isBottomStretch = false;
    float _margin = 70;
    bool isUserOffset = false;
    float userOffset = 0;

    void Awake() override { ApplySafeArea(); }
    void ApplySafeArea();
    // Attaches to the top with a margin and applies.
    void TopAttach(float margin);
    // Attaches to the bottom with a margin and applies.
    void BottomAttach(float margin);
};

// Shrinks its object to 0.9 on the notched screen sizes.
class SafeAreaScaler : public Component {
public:
    void Awake() override;
};
