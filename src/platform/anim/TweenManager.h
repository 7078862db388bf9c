#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/anim/Ease.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class Runtime;
class Object;
class Graphic;
class Component;
class TweenManager;

// A tween identifier: any value compared by value (a position, a number, a text).
class TweenId {
public:
    TweenId() = default;
    template <class T> TweenId(T v) : holder_(std::make_shared<Holder<T>>(std::move(v))) {}
    TweenId(const char* s) : TweenId(std::string(s)) {}
    bool empty() const { return !holder_; }
    bool operator==(const TweenId& o) const {
        if (!holder_ || !o.holder_) return !holder_ && !o.holder_;
        return holder_->Equals(*o.holder_);
    }

private:
    struct Base {
        virtual ~Base() = default;
        virtual bool Equals(const Base& o) const = 0;
    };
    template <class T> struct Holder : Base {
        explicit Holder(T v) : value(std::move(v)) {}
        T value;
        bool Equals(const Base& o) const override {
            auto* h = dynamic_cast<const Holder<T>*>(&o);
            return h && h->value == value;
        }
    };
    std::shared_ptr<Base> holder_;
};

enum class LoopType { Restart, Yoyo };

// A handle to a running tween; settings chain (`t.SetEase(Ease::OutBack).OnComplete(f)`).
// A handle to a finished, killed or recycled tween does nothing.
class Tween {
public:
    Tween() = default;
    Tween(TweenManager* m, uint32_t index, uint32_t gen) : mgr_(m), index_(index), gen_(gen) {}

    Tween& SetEase(Ease ease);
    // Sets the ease by name ("OutBack"); an unknown name keeps the default and logs an error.
    Tween& SetEase(std::string_view name);
    // Number of loops (-1 endless) and how each loop runs.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetId(TweenId id);
    Tween& SetDelay(float seconds);
    // Ties the tween to a component as well (the one whose callbacks it calls): it also ends
    // quietly once that component is destroyed.
    Tween& SetOwner(Component* owner);
    // Called once when the tween reaches its end by itself (not on kill or forced completion).
    Tween& OnComplete(std::function<void()> fn);
    // Called after every step.
    Tween& OnUpdate(std::function<void()> fn);
    // True while the tween runs (or waits for its delay); false at once when its target or owner
    // is being destroyed.
    bool IsActive() const;
    // Stops the tween where it is; no callbacks.
    void Kill();
    // Jumps to the end values; no callbacks.
    void Complete();
    // Awaitable for a routine: resumes once the tween has ended in any way, also when it ended
    // quietly because its target or owner was destroyed (a routine of that owner ends with it).
    WaitUntil WaitForCompletion() const;

private:
    TweenManager* mgr_ = nullptr;
    uint32_t index_ = 0, gen_ = 0;
};

// The tween facility: changes a value from its current state to a target over a duration, once
// per frame (frame step 5), with an ease. Every tween belongs to a target object or graphic, or to
// an owner (a Float); once that is being destroyed (from Destroy on, not only when freed at the end
// of the frame) the tween ends quietly: no more steps, no OnUpdate, no OnComplete. This safe mode is
// always on, also inside another tween's callback in the same frame.
class TweenManager {
public:
    TweenManager() = default;

    // Start-up settings: recycle finished tweens, safe mode, log errors only.
    void Init(bool recycleTweens, bool useSafeMode, bool logErrorsOnly);
    Ease defaultEase = Ease::OutQuad;
    bool recycle = true;
    bool safeMode = true;

    // From `from` to `to` over `duration`, calling `onValue` with the value every step, for as
    // long as `owner` (required) lives.
    Tween Float(Component* owner, float from, float to, float duration, std::function<void(float)> onValue);
    Tween Float(Object* owner, float from, float to, float duration, std::function<void(float)> onValue);
    // Moves the object's pivot to a world position.
    Tween Move(Object* target, Vec3 world, float duration);
    // Moves the local y coordinate.
    Tween LocalMoveY(Object* target, float y, float duration);
    // Scales uniformly to one factor.
    Tween Scale(Object* target, float scale, float duration);
    // Scales to a 3D scale.
    Tween Scale(Object* target, Vec3 scale, float duration);
    // Scales the x axis only.
    Tween ScaleX(Object* target, float x, float duration);
    // Moves the anchored x position of the rectangle.
    Tween AnchorPosX(Object* target, float x, float duration);
    // Fades the graphic's alpha to `alpha`.
    Tween Fade(Graphic* target, float alpha, float duration);

    // Kills every tween of the target (an Object or Graphic, or a Float's owner) without completing it.
    // Returns the count.
    int Kill(const void* target);
    // Jumps every tween of the target to its end values without firing callbacks.
    int Complete(const void* target);
    // Jumps every tween with this identifier to its end values without firing callbacks.
    int CompleteById(const TweenId& id);
    // Kills every tween.
    void KillAll();
    // Number of running tweens (those whose target or owner is being destroyed no longer count).
    int ActiveCount() const;

    // Advances every tween by dt seconds (frame step 5).
    void Update(float dt);

private:
    friend class Tween;
    // What a tween belongs to: an object or a component (one of them), or nothing.
    struct Link {
        Link() = default;
        explicit Link(Object* o) : object(o), set(o != nullptr) {}
        explicit Link(Component* c) : component(c), set(c != nullptr) {}
        // True once what it names is being destroyed or gone.
        bool Gone() const;
        Ref<Object> object;
        Ref<Component> component;
        bool set = false;
    };
    struct Core {
        uint32_t gen = 0;
        bool alive = false;
        const void* target = nullptr; // what Kill and Complete match
        Link link;                    // the target, or a Float's owner
        Link owner;                   // SetOwner
        float duration = 0, elapsed = 0, delay = 0;
        Ease ease = Ease::OutQuad;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        int loopsDone = 0;
        TweenId id;
        bool started = false;
        std::function<void()> capture;
        std::function<void(float)> apply; // eased progress, 0 = start values, 1 = end values
        std::function<void()> onComplete, onUpdate;
    };
    Tween Make(const void* target, Link link, float duration, std::function<void()> capture,
               std::function<void(float)> apply);
    // The running tween in this slot, or nullptr; ends it quietly first if its target or owner is gone.
    Core* Get(uint32_t index, uint32_t gen);
    static bool Orphaned(const Core& c) { return c.link.Gone() || c.owner.Gone(); }
    void Finish(Core& c, bool toEnd);
    float FinalProgress(const Core& c) const;

    std::vector<Core> cores_;
    std::vector<uint32_t> free_;
};
