#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

class Text;

// A button whose child "Title" text takes the pressed colour while held and is white otherwise.
class ButtonWithText : public Button {
public:
    Ref<Text> colorText;
    void Awake() override;
    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent& e) override;
    bool OnPointerExit(PointerEvent& e) override;
    bool OnPointerEnter(PointerEvent& e) override;
};
