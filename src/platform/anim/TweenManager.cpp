/*
 * Runs tweens in a pool of slots, which Tween handles address by index and generation. The factory
 * methods build a capture function for the start value and an apply function for eased progress,
 * and Make puts both into a slot. Update steps the live slots, and Finish releases them. Callbacks
 * may kill tweens or add new ones and so move the slots, which is why a slot pointer is looked up
 * again through Get after caller code has run.
 */
#include "platform/anim/TweenManager.h"

#include <cassert>

#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/ui/Graphic.h"

// ---- Tween handle ----

Tween& Tween::SetEase(Ease ease) {
    // The lookup used by the other handle methods too: a default handle has no manager and a stale
    // one gets nullptr from Get, so the call does nothing and chaining still works.
    if (auto* c = mgr_ ? mgr_->Get(index_, gen_) : nullptr) c->ease = ease;
    return *this;
}
Tween& Tween::SetEase(std::string_view name) {
    if (auto e = EaseFromName(name)) return SetEase(*e);
    Log::Error("unknown ease " + std::string(name));
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* c = mgr_ ? mgr_->Get(index_, gen_) : nullptr) {
        // Zero counts as one run; a negative number never meets the loop limit in Update.
        c->loops = loops == 0 ? 1 : loops;
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetId(TweenId id) {
    if (auto* c = mgr_ ? mgr_->Get(index_, gen_) : nullptr) c->id = std::move(id);
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto* c = mgr_ ? mgr_->Get(index_, gen_) : nullptr) c->delay = seconds;
    return *this;
}
Tween& Tween::SetOwner(Component* owner) {
    // A null owner gives an unset link, which removes an earlier owner.
    if (auto* c = mgr_ ? mgr_->Get(index_, gen_) : nullptr) c->owner = TweenManager::Link(owner);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    // Replaces an earlier callback; there is one per tween.
    if (auto* c = mgr_ ? mgr_->Get(index_, gen_) : nullptr) c->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* c = mgr_ ? mgr_->Get(index_, gen_) : nullptr) c->onUpdate = std::move(fn);
    return *this;
}
// Although const, this can end the tween, because Get finishes one whose target or owner is going.
bool Tween::IsActive() const { return mgr_ && mgr_->Get(index_, gen_); }
void Tween::Kill() {
    if (auto* c = mgr_ ? mgr_->Get(index_, gen_) : nullptr) mgr_->Finish(*c, false);
}
void Tween::Complete() {
    if (auto* c = mgr_ ? mgr_->Get(index_, gen_) : nullptr) mgr_->Finish(*c, true);
}
WaitUntil Tween::WaitForCompletion() const {
    // The condition holds its own copy of the handle, so it doesn't depend on this one staying
    // alive. If the slot is reused meanwhile, the generation differs and the wait still ends.
    Tween self = *this;
    return WaitUntil{[self] { return !self.IsActive(); }};
}

// ---- Manager ----

void TweenManager::Init(bool recycleTweens, bool useSafeMode, bool /*logErrorsOnly*/) {
    recycle = recycleTweens;
    safeMode = useSafeMode;
}

// The weak token expires only when the frame ends; the destroying flag is up from Destroy on, so a
// tween stops at once even when its target goes inside another tween's callback.
bool TweenManager::Link::Gone() const {
    // An unset link is never gone; otherwise a tween without SetOwner would count as orphaned.
    if (!set) return false;
    if (Object* o = object.get()) return o->IsDestroying();
    if (Component* c = component.get()) return c->IsDestroying();
    // The link was set but neither reference resolves any more: what it named has been freed.
    return true;
}

// The pointer is valid only until cores_ grows, so don't keep it across caller code. A handle with
// generation 4 gets nullptr once its slot has been reused as generation 5.
TweenManager::Core* TweenManager::Get(uint32_t index, uint32_t gen) {
    if (index >= cores_.size()) return nullptr;
    Core& c = cores_[index];
    if (!c.alive || c.gen != gen) return nullptr;
    if (Orphaned(c)) {
        Finish(c, false);
        return nullptr;
    }
    return &c;
}

Tween TweenManager::Make(const void* target, Link link, float duration, std::function<void()> capture,
                         std::function<void(float)> apply) {
    if (link.Gone()) return Tween(); // started on something already on its way out: nothing to do
    uint32_t index;
    // With recycle off, each tween appends a slot and cores_ keeps growing.
    if (recycle && !free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(cores_.size());
        cores_.emplace_back();
    }
    Core& c = cores_[index];
    // Read before the reset below, which would set it back to 0 and let old handles match the new
    // tween.
    uint32_t gen = c.gen + 1;
    c = Core{};
    c.gen = gen;
    c.alive = true;
    c.target = target;
    c.link = std::move(link);
    c.duration = duration;
    c.ease = defaultEase;
    c.capture = std::move(capture);
    c.apply = std::move(apply);
    if (duration <= 0) {
        // A zero duration sets the target at once; the completion follows on the next step.
        if (c.capture) c.capture();
        c.started = true;
        if (auto apply = std::move(c.apply)) {
            apply(1);
            // The apply may have killed this tween or moved the slots, so c can't be used here.
            // The function is put back because the completing step in Update applies the end value
            // again.
            if (Core* again = Get(index, gen)) again->apply = std::move(apply);
        }
    }
    return Tween(this, index, gen);
}

float TweenManager::FinalProgress(const Core& c) const {
    // An even number of yoyo loops ends where it began.
    if (c.loopType == LoopType::Yoyo && c.loops > 0 && c.loops % 2 == 0) return EaseValue(c.ease, 0);
    // Returns exactly 1 instead of evaluating the ease, so rounding in a formula can't leave the
    // target beside its end value. Two yoyo loops end at the start, three at the end.
    return 1;
}

// The slot must be alive, or its index would enter free_ twice. onComplete is dropped here without
// being called; Update takes it out first when a tween ends by itself.
void TweenManager::Finish(Core& c, bool toEnd) {
    // The slot is released before the last apply: a Float's apply is the caller's code, which may
    // kill this tween again or start new ones (and so move the slots).
    auto apply = std::move(c.apply);
    auto capture = std::move(c.capture);
    bool started = c.started;
    float end = c.loops < 0 ? 1 : FinalProgress(c);
    c.alive = false;
    c.apply = nullptr;
    c.capture = nullptr;
    c.onComplete = nullptr;
    c.onUpdate = nullptr;
    c.id = TweenId{};
    c.link = Link{};
    c.owner = Link{};
    // The index comes from the address, so c must be an element of cores_. From here on c must not
    // be touched: the apply below may start a tween that takes or moves this slot.
    free_.push_back(static_cast<uint32_t>(&c - cores_.data()));
    if (toEnd) {
        // A tween still waiting for its delay has not read its start value, which apply needs to
        // interpolate.
        if (!started && capture) capture();
        if (apply) apply(end);
    }
}

void TweenManager::Update(float dt) {
    // Slots appended during the pass wait for the next one. A tween started in a reused slot
    // further on still gets its first step in this pass.
    size_t n = cores_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!cores_[i].alive) continue;
        uint32_t gen = cores_[i].gen;
        // Looked up again after every callback: it may kill this tween, destroy its target or
        // owner, or add tweens (which can move the slots).
        auto cur = [&]() -> Core* { return Get(static_cast<uint32_t>(i), gen); };
        Core* c = cur();
        if (!c) continue;
        float step = dt;
        if (c->delay > 0) {
            c->delay -= step;
            if (c->delay > 0) continue;
            // The time left over after the delay counts towards the tween: delay 0.1 with steps of
            // 0.04 ends in the third step with 0.02 to spend.
            step = -c->delay;
            c->delay = 0;
        }
        // Captured only after the delay, so changes made to the target while waiting are part of
        // the start value.
        if (!c->started) {
            c->started = true;
            if (c->capture) c->capture();
        }
        c->elapsed += step;
        bool done = false;
        if (c->duration <= 0) {
            done = true;
        } else {
            // One long frame can finish several loops: endless, with duration 0.5 and a step of
            // 1.2, it counts two loops and goes on at 0.2.
            while (c->elapsed >= c->duration) {
                ++c->loopsDone;
                if (c->loops >= 0 && c->loopsDone >= c->loops) {
                    done = true;
                    break;
                }
                c->elapsed -= c->duration;
            }
        }
        float progress = FinalProgress(*c);
        if (!done) {
            float t = c->elapsed / c->duration;
            // Odd yoyo loops run the same curve in reverse: a quarter into the second loop, the
            // ease is taken at 0.75.
            bool backwards = c->loopType == LoopType::Yoyo && (c->loopsDone % 2 == 1);
            progress = EaseValue(c->ease, backwards ? 1 - t : t);
        }
        if (c->apply) {
            // Moved out while it runs: a Float's apply is the caller's code (see Finish).
            auto apply = std::move(c->apply);
            apply(progress);
            c = cur();
            if (!c) continue;
            c->apply = std::move(apply);
        }
        if (c->onUpdate) {
            // Runs a copy, as the callback may replace onUpdate or move the slot that holds it.
            auto fn = c->onUpdate;
            fn();
            c = cur();
            if (!c) continue;
        }
        if (done) {
            // Taken out before Finish clears it and called after the slot is released, so the
            // callback finds this tween inactive and may start a new one in its place.
            auto fn = std::move(c->onComplete);
            Finish(*c, false);
            if (fn) fn();
        }
    }
}

Tween TweenManager::Float(Component* owner, float from, float to, float duration,
                          std::function<void(float)> onValue) {
    assert(owner && "Float needs the component whose value it drives as owner");
    // Where asserts are compiled out, the caller gets an inert handle, on which chained settings
    // do nothing.
    if (!owner) return Log::Error("a float tween without an owner was refused"), Tween();
    // No capture is needed as the start is given. The owner's address doubles as the target, so
    // Kill(owner) and Complete(owner) find this tween.
    return Make(owner, Link(owner), duration, nullptr, [=](float e) { onValue(Lerp(from, to, e)); });
}

Tween TweenManager::Float(Object* owner, float from, float to, float duration,
                          std::function<void(float)> onValue) {
    assert(owner && "Float needs the object whose value it drives as owner");
    if (!owner) return Log::Error("a float tween without an owner was refused"), Tween();
    return Make(owner, Link(owner), duration, nullptr, [=](float e) { onValue(Lerp(from, to, e)); });
}

namespace {
// Start values are read when the tween starts, so a tween made this frame eases from where the
// target is when it first steps.
template <class V, class Get, class Set>
std::pair<std::function<void()>, std::function<void(float)>> Between(Object* o, V end, Get get, Set set) {
    // Shared because capture and apply are separate functions, each copied into a std::function:
    // what one stores the other must read.
    auto start = std::make_shared<V>();
    return {[=] { *start = get(o); }, [=](float e) { set(o, Lerp(*start, end, e)); }};
}
} // namespace

Tween TweenManager::Move(Object* target, Vec3 world, float duration) {
    auto [cap, app] = Between(
        target, world, [](Object* o) { return o->rect().position(); },
        [](Object* o, Vec3 v) { o->rect().SetPosition(v); });
    return Make(target, Link(target), duration, cap, app);
}

Tween TweenManager::LocalMoveY(Object* target, float y, float duration) {
    auto [cap, app] = Between(
        target, y, [](Object* o) { return o->rect().localPosition().y; },
        [](Object* o, float v) {
            // Reads x and z afresh at each step, so other code can move them while this tween
            // runs.
            Vec3 p = o->rect().localPosition();
            o->rect().SetLocalPosition({p.x, v, p.z});
        });
    return Make(target, Link(target), duration, cap, app);
}

Tween TweenManager::Scale(Object* target, float scale, float duration) {
    return Scale(target, Vec3{scale, scale, scale}, duration);
}

Tween TweenManager::Scale(Object* target, Vec3 scale, float duration) {
    auto [cap, app] = Between(
        target, scale, [](Object* o) { return o->rect().localScale; },
        [](Object* o, Vec3 v) { o->rect().localScale = v; });
    return Make(target, Link(target), duration, cap, app);
}

Tween TweenManager::ScaleX(Object* target, float x, float duration) {
    auto [cap, app] = Between(
        target, x, [](Object* o) { return o->rect().localScale.x; },
        [](Object* o, float v) { o->rect().localScale.x = v; });
    return Make(target, Link(target), duration, cap, app);
}

Tween TweenManager::AnchorPosX(Object* target, float x, float duration) {
    auto [cap, app] = Between(
        target, x, [](Object* o) { return o->rect().anchoredPosition.x; },
        [](Object* o, float v) { o->rect().anchoredPosition.x = v; });
    return Make(target, Link(target), duration, cap, app);
}

Tween TweenManager::Fade(Graphic* target, float alpha, float duration) {
    // Does the work of Between by hand, since that helper takes an Object. The raw pointer in both
    // functions relies on the link: an orphaned tween is ended without calling them.
    auto start = std::make_shared<float>();
    return Make(
        target, Link(static_cast<Component*>(target)), duration, [=] { *start = target->color.a; },
        [=](float e) { target->color.a = Lerp(*start, alpha, e); });
}

int TweenManager::Kill(const void* target) {
    int n = 0;
    for (auto& c : cores_)
        if (c.alive && c.target == target) Finish(c, false), ++n;
    return n;
}

int TweenManager::Complete(const void* target) {
    int n = 0;
    // A tween whose target or owner is going is ended without writing its end value, but it is
    // still counted.
    for (auto& c : cores_)
        if (c.alive && c.target == target) Finish(c, !Orphaned(c)), ++n;
    return n;
}

int TweenManager::CompleteById(const TweenId& id) {
    int n = 0;
    // Two empty identifiers compare equal, so the empty test keeps tweens without one from
    // matching. Type counts as well as value: an int 1 doesn't match a float 1.
    for (auto& c : cores_)
        if (c.alive && !c.id.empty() && c.id == id) Finish(c, !Orphaned(c)), ++n;
    return n;
}

void TweenManager::KillAll() {
    for (auto& c : cores_)
        if (c.alive) Finish(c, false);
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (auto& c : cores_)
        n += c.alive && !Orphaned(c) ? 1 : 0;
    return n;
}
