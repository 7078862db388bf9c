#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvent.h"

class Graphic;

// Listeners of a UI event.
template <class... A> class UiEvent {
public:
    void AddListener(std::function<void(A...)> fn) { listeners_.push_back(std::move(fn)); }
    void Invoke(A... args) {
        auto copy = listeners_; // a listener may change the list
        for (auto& fn : copy)
            fn(args...);
    }
    size_t Count() const { return listeners_.size(); }

private:
    std::vector<std::function<void(A...)>> listeners_;
};

// The colours a selectable element shows by state, faded over `fadeDuration`.
struct StateColors {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;
};

// A pressable element: tints its target graphic by state. Not interactable when switched off or
// when a canvas group above it says so.
class Pressable : public Component {
public:
    Ref<Graphic> targetGraphic;
    StateColors colors;
    bool interactable = true;
    // True when it reacts to the pointer now (its own flag and every canvas group above).
    bool IsInteractable() const;
    bool isPointerInside() const { return inside_; }
    bool isPointerDown() const { return down_; }

    void Awake() override;
    void Update() override;
    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent& e) override;
    bool OnPointerEnter(PointerEvent& e) override;
    bool OnPointerExit(PointerEvent& e) override;

protected:
    Color TargetColor() const;
    Color current_ = Color::White();
    Color from_ = Color::White();
    Color to_ = Color::White();
    float fadeT_ = 1;
    bool inside_ = false;
    bool down_ = false;
    void Retint(bool instant = false);
};

// A button: click listeners run when the pointer goes up over the button that took the down.
class Button : public Pressable {
public:
    UiEvent<> onClick;
    bool OnPointerClick(PointerEvent& e) override;
};

// A two-state switch: `graphic` shows while on; clicking flips it and tells the listeners.
class Toggle : public Pressable {
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;
    bool isOn() const { return isOn_; }
    // Sets the state; listeners hear of a change unless `notify` is false.
    void SetIsOn(bool on, bool notify = true);
    void Awake() override;
    bool OnPointerClick(PointerEvent& e) override;

private:
    bool isOn_ = false;
};
