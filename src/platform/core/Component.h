#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Routine.h"

class Object;
class Runtime;
class RectTransform;
struct PointerEvent;

// Base of every behaviour attached to an Object. Lifecycle, in order: Awake (creation step),
// OnEnable, Start (before the first Update), Update (every frame while active and enabled),
// OnDisable, OnDestroy. Pointer handlers return true when they took the event; the event system
// offers an event to the target object first and then to its parents until one takes it.
class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The object this component is attached to.
    Object* object() const { return object_; }
    // The object's rectangle transform.
    RectTransform& rect() const;
    // The running game.
    Runtime& runtime() const;

    // Whether Update runs; switching it calls OnEnable / OnDisable when the object is active.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // True when enabled and the object is active in the hierarchy.
    bool isActiveAndEnabled() const;
    // True from Destroy (of this component or its object) until it is gone at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    // Starts a routine owned by this component; it runs at once up to its first wait.
    // It is stopped when this object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    // Stops one routine of this component (no effect once it has ended).
    void StopRoutine(const RoutineHandle& handle);
    // Stops every routine of this component.
    void StopAllRoutines();
    // Calls `fn` after `delaySeconds` of game time unless this object is destroyed or inactive then.
    void Invoke(std::function<void()> fn, float delaySeconds);

    // Token behind Ref<T>.
    std::weak_ptr<void> AliveToken() const { return alive_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Left as is, it runs once: the runtime then knows there is nothing to call every frame. So an
    // override never calls this one (it would stop its own updates).
    virtual void Update() { updates_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The app lost (false) or regained (true) the focus; every active component hears of it.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    // The app is about to quit.
    virtual void OnApplicationQuit() {}

    virtual bool OnPointerDown(PointerEvent&) { return false; }
    virtual bool OnPointerUp(PointerEvent&) { return false; }
    virtual bool OnPointerEnter(PointerEvent&) { return false; }
    virtual bool OnPointerExit(PointerEvent&) { return false; }
    virtual bool OnPointerClick(PointerEvent&) { return false; }
    virtual bool OnBeginDrag(PointerEvent&) { return false; }
    virtual bool OnDrag(PointerEvent&) { return false; }
    virtual bool OnEndDrag(PointerEvent&) { return false; }
    // The wheel or a touchpad scrolled over the object (the event's scrollDelta).
    virtual bool OnScroll(PointerEvent&) { return false; }

protected:
    Component() = default;

private:
    friend class Object;
    friend class Runtime;
    Object* object_ = nullptr;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false; // OnEnable delivered and OnDisable not yet
    bool started_ = false;
    bool destroying_ = false;
    bool updates_ = true; // false once the base Update ran: an Update that does nothing
    uint64_t order_ = 0;  // creation order, the Update order
};
