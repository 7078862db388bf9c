/*
 * Turns pointer events into down and inside flags, a faded tint for the target graphic, and clicks
 * or toggles. The handlers set a flag and call Retint, which picks the goal colour; Update moves
 * the shown colour towards it and writes it to the graphic. Interactability is worked out from the
 * object tree at each use, so Update also picks up changes that came with no pointer event.
 */
#include "platform/ui/Button.h"

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

bool Pressable::IsInteractable() const {
    // Asked every frame by every button: one walk up the tree for both the activity and the groups.
    if (!interactable || !enabled() || IsDestroying() || !object()) return false;
    for (const Object* o = object(); o; o = o->parent()) {
        if (!o->activeSelf()) return false;
        if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    }
    return true;
}

void Pressable::Awake() {
    if (!targetGraphic) targetGraphic = object()->GetComponent<Graphic>();
    Retint(true);
}

// Disabled outranks pressed, and pressed outranks highlighted.
Color Pressable::TargetColor() const {
    if (!IsInteractable()) return colors.disabledColor;
    if (down_) return colors.pressedColor;
    if (inside_) return colors.highlightedColor;
    return colors.normalColor;
}

void Pressable::Retint(bool instant) {
    Color target = TargetColor();
    // Update calls this every frame, so restarting the fade for an unchanged goal would keep it
    // from ever finishing.
    if (target == to_ && !instant) return;
    // Starting from the colour shown now avoids a jump when the state changes in mid-fade.
    from_ = current_;
    to_ = target;
    fadeT_ = instant || colors.fadeDuration <= 0 ? 1 : 0;
    if (fadeT_ >= 1) current_ = to_;
}

void Pressable::Update() {
    Retint();
    if (fadeT_ < 1) {
        // With a fadeDuration of 0.1, a frame of 0.025 s adds 0.25.
        fadeT_ = std::min(1.f, fadeT_ + runtime().time.deltaTime / colors.fadeDuration);
        current_ = Lerp(from_, to_, fadeT_);
    }
    if (targetGraphic) targetGraphic->tint = current_;
}

bool Pressable::OnPointerDown(PointerEvent&) {
    if (!IsInteractable()) return false;
    down_ = true;
    Retint();
    return true;
}
bool Pressable::OnPointerUp(PointerEvent&) {
    // Cleared even when not interactable, so an element disabled while held does not stay pressed.
    down_ = false;
    Retint();
    return true;
}
bool Pressable::OnPointerEnter(PointerEvent&) {
    inside_ = true;
    Retint();
    return false; // let parents hear of it too
}
bool Pressable::OnPointerExit(PointerEvent&) {
    inside_ = false;
    Retint();
    return false;
}

bool Button::OnPointerClick(PointerEvent&) {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

// SetIsOn skips an unchanged state, so the graphic's starting visibility is set here.
void Toggle::Awake() {
    Pressable::Awake();
    if (graphic) graphic->object()->SetActive(isOn_);
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    if (graphic) graphic->object()->SetActive(on);
    if (notify) onValueChanged.Invoke(on);
}

bool Toggle::OnPointerClick(PointerEvent&) {
    if (!IsInteractable()) return false;
    SetIsOn(!isOn_);
    return true;
}
