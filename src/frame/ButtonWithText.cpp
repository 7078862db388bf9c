/*
 * Keeps a button's title colour in step with its press state, letting the base button handle each
 * pointer event first.
 */
#include "frame/ButtonWithText.h"

#include "platform/core/Object.h"
#include "platform/ui/Text.h"

void ButtonWithText::Awake() {
    Button::Awake();
    if (Object* title = object()->Find("Title")) colorText = title->GetComponent<Text>();
}

bool ButtonWithText::OnPointerDown(PointerEvent& e) {
    bool took = Button::OnPointerDown(e);
    // Coloured only if the base accepted the press.
    if (colorText && took) colorText->color = colors.pressedColor;
    return took;
}

bool ButtonWithText::OnPointerUp(PointerEvent& e) {
    bool took = Button::OnPointerUp(e);
    // Whitened whatever the base answered, so the title can't stay in the pressed colour.
    if (colorText) colorText->color = Color::White();
    return took;
}

bool ButtonWithText::OnPointerExit(PointerEvent& e) {
    bool took = Button::OnPointerExit(e);
    if (colorText) colorText->color = Color::White();
    return took;
}

bool ButtonWithText::OnPointerEnter(PointerEvent& e) {
    bool took = Button::OnPointerEnter(e);
    // Restores the colour when a held pointer slides back on.
    if (colorText && isPointerDown()) colorText->color = colors.pressedColor;
    return took;
}
