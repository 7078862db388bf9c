/*
 * Drives the scene frame by frame: wakes components, updates them, resumes routines, fires delayed
 * calls and removes what was destroyed. Destruction has two phases: marking sets flags and runs
 * the callbacks at once, while CollectDestroyed frees the memory later. Callbacks may add or
 * destroy things during a pass, so several lists are walked by index, moved out first or copied
 * into weak handles. Frame fixes the order of the passes, and runs none of them while a new
 * screen's first picture is held.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <exception>
#include <thread>
#include <utility>

#include "platform/anim/TweenManager.h"
#include "platform/log/Log.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayerStack.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRender.h"

namespace {
Runtime* gCurrent = nullptr;
}

Runtime::Runtime()
    : tweens(std::make_unique<TweenManager>()), events(std::make_unique<EventSystem>(*this)),
      layers(std::make_unique<LayerStack>(*this)), layout(std::make_unique<UiLayout>(*this)) {
    // Runtimes nest like a stack: the destructor puts this one back, so they must end in reverse
    // order of construction. The member initialisers have already run by now, and during them
    // Current() still gave the previous runtime.
    previous_ = gCurrent;
    gCurrent = this;
}

Runtime::~Runtime() {
    work.Shutdown();
    // Coroutine frames go while the objects still exist, because destroying a frame runs the
    // destructors of its locals, which may refer to components.
    for (auto& e : routines_)
        KillEntry(*e);
    routines_.clear();
    // By index: an OnDestroy may still create objects while the run winds down.
    for (size_t i = 0; i < roots_.size(); ++i)
        if (!roots_[i]->destroying_) MarkDestroying(roots_[i].get());
    // Nulled before the trees are freed, so neither list holds dangling pointers while the
    // destructors run.
    std::fill(components_.begin(), components_.end(), nullptr);
    std::fill(updating_.begin(), updating_.end(), nullptr);
    roots_.clear();
    tweens.reset();
    // Restored last, so that destructors run by the lines above still reach this runtime through
    // Current().
    gCurrent = previous_;
}

Runtime& Runtime::Current() {
    assert(gCurrent && "no running game: construct a Runtime first");
    return *gCurrent;
}
Runtime* Runtime::TryCurrent() { return gCurrent; }

Object* Runtime::CreateObject(std::string name, Object* parent) {
    auto obj = std::unique_ptr<Object>(new Object(this, std::move(name)));
    Object* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        // Only a root is tagged with the screen here; a child keeps its initial 0.
        raw->screenId_ = screenId_;
        roots_.push_back(std::move(obj));
    }
    return raw;
}

// Lists the component whether or not it can wake yet. Inside a build the wake is put off to
// EndBuild; on an inactive object nothing is called here.
void Runtime::Register(Component* c) {
    c->order_ = nextOrder_++;
    components_.push_back(c);
    updating_.push_back(c);
    if (buildDepth_ > 0)
        pendingWake_.push_back(c);
    else if (c->object_->activeInHierarchy() && !c->object_->destroying_)
        Wake(c);
}

// May be called again for the same component: awoken_ lets Awake run once, and enableCalled_ stops
// a second OnEnable before an OnDisable. Each flag is set before its callback, so a callback that
// leads back here does not repeat itself.
void Runtime::Wake(Component* c) {
    if (c->destroying_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have destroyed the component or its object, so both are checked again.
    if (c->destroying_ || c->object_->destroying_) return;
    if (c->enabled_ && !c->enableCalled_ && c->object_->activeInHierarchy()) {
        c->enableCalled_ = true;
        c->OnEnable();
    }
}

void Runtime::EndBuild() {
    // For a template built inside another the depth goes 2, 1, 0, and only the step to 0 wakes
    // anything.
    if (--buildDepth_ > 0) return;
    // Moved out first, so that a build opened by an Awake below collects into an empty list.
    auto pending = std::move(pendingWake_);
    pendingWake_.clear();
    std::vector<Ref<Component>> refs(pending.begin(), pending.end());
    for (auto& r : refs) {
        Component* c = r.get();
        if (c && !c->object_->destroying_ && c->object_->activeInHierarchy()) Wake(c);
    }
}

void Runtime::MarkDestroying(Object* obj) {
    obj->destroying_ = true;
    // By index, since the callbacks may add components to this object.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (c->destroying_) continue;
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
        StopRoutinesOf(c);
        c->destroying_ = true;
        // OnDestroy is owed only to a component whose Awake has run.
        if (c->awoken_) c->OnDestroy();
    }
    for (size_t i = 0; i < obj->children_.size(); ++i)
        if (!obj->children_[i]->destroying_) MarkDestroying(obj->children_[i].get());
}

void Runtime::Destroy(Object* obj) {
    if (!obj || obj->destroying_) return;
    MarkDestroying(obj);
    // Only the top of the subtree is queued; its descendants are marked above and freed along with
    // it.
    pendingDestroy_.push_back(obj);
}

void Runtime::Destroy(Component* c) {
    if (!c || c->destroying_) return;
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    StopRoutinesOf(c);
    c->destroying_ = true;
    if (c->awoken_) c->OnDestroy();
    pendingComponentDestroy_.push_back(c);
}

void Runtime::KeepAcrossScreens(Object* obj) {
    // DestroyScreenObjects looks at roots alone, so the flag has to sit on the root; the whole
    // tree around `obj` is kept.
    while (obj && obj->parent_)
        obj = obj->parent_;
    if (obj) obj->persistent_ = true;
}

void Runtime::DestroyScreenObjects() {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (!roots_[i]->persistent_) Destroy(roots_[i].get());
    // Collected at once instead of at the end of the frame, so the old trees are gone when this
    // returns.
    CollectDestroyed();
}

void Runtime::CollectDestroyed() {
    if (pendingDestroy_.empty() && pendingComponentDestroy_.empty()) return;
    // Null the Update list entries of everything that goes, then free the trees.
    std::vector<Ref<Object>> objs(pendingDestroy_.begin(), pendingDestroy_.end());
    pendingDestroy_.clear();
    auto comps = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    // Marking has set the flag throughout each doomed subtree, so this test also finds components
    // that were never queued themselves.
    for (Component*& c : components_)
        if (c && c->destroying_) c = nullptr;
    for (Component*& c : updating_)
        if (c && c->destroying_) c = nullptr;
    // Single components go before the trees: `c->object_` is read here, and freeing the object
    // first would leave `c` dangling.
    for (Component* c : comps) {
        Object* o = c->object_;
        auto& list = o->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }),
                   list.end());
    }
    for (auto& ref : objs) {
        Object* obj = ref.get();
        if (!obj) continue; // went with an ancestor
        auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == obj; });
        if (it != list.end()) list.erase(it);
    }
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    updating_.erase(std::remove(updating_.begin(), updating_.end(), nullptr), updating_.end());
}

Object* Runtime::FindObject(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    // "A/B/C" splits into the head "A" and the rest "B/C". Each root named "A" is tried in turn,
    // and an inactive match does not end the search.
    if (slash != std::string_view::npos) {
        auto head = nameOrPath.substr(0, slash);
        for (auto& r : roots_)
            if (!r->destroying_ && r->name == head)
                if (Object* o = r->Find(nameOrPath.substr(slash + 1)); o && o->activeInHierarchy()) return o;
        return nullptr;
    }
    std::function<Object*(Object*)> walk = [&](Object* o) -> Object* {
        // An inactive or dying object closes its whole branch, so the objects reached have only
        // active parents and their own flag is enough.
        if (o->destroying_ || !o->activeSelf_) return nullptr;
        if (o->name == nameOrPath) return o;
        for (auto& ch : o->children_)
            if (Object* f = walk(ch.get())) return f;
        return nullptr;
    };
    for (auto& r : roots_)
        if (Object* f = walk(r.get())) return f;
    return nullptr;
}

void Runtime::UpdateComponents() {
    // Siblings share their parent's activity: it is looked up the tree once for a run of them, and
    // again whenever an update switches or moves an object.
    const Object* activeParent = nullptr;
    uint64_t known = activityChanges_;
    auto active = [&](const Object* o) {
        // The remembered parent holds only while the change counter stands still; an Update that
        // switches an object off makes the next lookup climb the tree again.
        if (known != activityChanges_) activeParent = nullptr, known = activityChanges_;
        if (!o->activeSelf_) return false;
        const Object* p = o->parent_;
        // For ten siblings in a row under an active parent, the first climbs the tree and the
        // other nine match here. An inactive parent is not remembered.
        if (!p || p == activeParent) return true;
        if (!p->activeInHierarchy()) return false;
        activeParent = p;
        return true;
    };
    // By index: an Update may create components, which join at the end and run from the next frame.
    const size_t n = updating_.size();
    // The list is compacted in place. If the second and fourth of 5 entries drop out, the others
    // move to slots 0 to 2 and the erase removes slots 3 and 4; components added during the pass
    // sit from slot 5 on and are untouched.
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        Component* c = updating_[i];
        // Most components (images, texts) have no Update of their own: they leave the list.
        if (!c || (c->started_ && !c->updates_)) continue;
        // Kept before the activity checks, so a component that is inactive or not yet awake stays
        // listed for a later frame.
        updating_[kept++] = c;
        if (c->destroying_ || !c->enabled_ || !c->awoken_ || !active(c->object_)) continue;
        if (!c->started_) {
            c->started_ = true;
            c->Start();
            // Start may have destroyed, disabled or switched off its own component.
            if (c->destroying_ || !c->enabled_ || !c->object_->activeInHierarchy()) continue;
        }
        c->Update();
    }
    updating_.erase(updating_.begin() + ptrdiff_t(kept), updating_.begin() + ptrdiff_t(n));
}

// A routine that threw has ended; the game goes on, with the reason in the log.
static void ReportError(Routine::promise_type& p) {
    if (!p.error) return;
    try {
        // The exchange empties the slot, so an error is logged once.
        std::rethrow_exception(std::exchange(p.error, nullptr));
    } catch (const std::exception& ex) {
        Log::Error(std::string("routine failed: ") + ex.what());
    } catch (...) {
        Log::Error("routine failed");
    }
}

// A coroutine must not be destroyed while it runs. One that stops itself is only flagged here, and
// StartRoutine or ResumeRoutines calls this again after resume() returns. The state is done at
// once either way, which releases routines awaiting it.
void Runtime::KillEntry(RoutineEntry& e) {
    e.killed = true;
    e.state->done = true;
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

RoutineHandle Runtime::StartRoutine(Component* owner, Routine routine) {
    // The frame now belongs to this function: each path below must destroy it or hand it to an
    // entry.
    auto h = routine.Release();
    auto state = std::make_shared<RoutineState>();
    if (!h) {
        state->done = true;
        return RoutineHandle(state);
    }
    if (!owner || !owner->isActiveAndEnabled()) {
        Log::Warn("a routine could not start: its owner is inactive");
        h.destroy();
        state->done = true;
        return RoutineHandle(state);
    }
    auto e = std::make_unique<RoutineEntry>(RoutineEntry{h, Ref<Component>(owner), owner, state});
    RoutineEntry* raw = e.get();
    routines_.push_back(std::move(e));
    raw->running = true;
    // The body runs right here up to its first wait. It may start further routines and grow the
    // list; `raw` stays valid because entries are held by pointer.
    h.resume();
    raw->running = false;
    auto& p = h.promise();
    ReportError(p);
    // A routine that ended before its first wait is already done when its handle is returned.
    if (p.finished || raw->killed) {
        raw->running = false;
        KillEntry(*raw);
    }
    return RoutineHandle(state);
}

void Runtime::StopRoutine(const RoutineHandle& h) {
    // A default handle has no state and matches no entry, so stopping it does nothing.
    for (auto& e : routines_)
        if (e->state == h.state() && !e->killed) KillEntry(*e);
}

void Runtime::StopRoutinesOf(const Component* owner) {
    for (auto& e : routines_)
        if (e->ownerKey == owner && !e->killed) KillEntry(*e);
}

size_t Runtime::RunningRoutineCount() const {
    // Killed entries stay in the list until the next sweep in ResumeRoutines, so the list's size
    // would count too many.
    return std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->killed; });
}

void Runtime::ResumeRoutines() {
    // Fixed before the loop: a routine started during this pass has already run to its first wait
    // and is polled from the next frame on.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->killed) continue;
        Component* owner = e->owner.get();
        // An owner found inactive ends the routine for good; it is not paused.
        if (!owner || !owner->isActiveAndEnabled()) {
            KillEntry(*e);
            continue;
        }
        auto& p = e->handle.promise();
        // Polling follows start order. If entry 0 awaits entry 1, which ends in frame 10, entry 0
        // was already polled in that frame and goes on in frame 11.
        if (p.ready && !p.ready()) continue;
        // Cleared so that the old wait cannot hold the routine at its next suspension.
        p.ready = nullptr;
        e->running = true;
        e->handle.resume();
        e->running = false;
        ReportError(p);
        if (p.finished || e->killed) KillEntry(*e);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& e) { return e->killed; }),
                    routines_.end());
}

void Runtime::DelayedCall(float delay, std::function<void()> fn, Component* owner) {
    // The flag records that an owner was given, since an empty handle alone cannot tell "no owner"
    // from "owner gone".
    delayed_.push_back({time.time + delay, std::move(fn), Ref<Component>(owner), owner != nullptr});
}

void Runtime::FireDelayedCalls() {
    // Due calls are moved out before any runs, because they may queue more; one queued with delay
    // 0 fires in the next pass. Calls due together fire in the order they were queued, not by due
    // time.
    std::vector<Delayed> due;
    for (size_t i = 0; i < delayed_.size();) {
        // The slack absorbs rounding in the summed clock: a call due at 2.0 fires at 1.9999995.
        if (time.time >= delayed_[i].due - 1e-6) {
            due.push_back(std::move(delayed_[i]));
            delayed_.erase(delayed_.begin() + i);
        } else {
            ++i;
        }
    }
    for (auto& d : due) {
        if (d.hasOwner) {
            Component* c = d.owner.get();
            // A call whose owner is inactive at this moment is dropped, not retried.
            if (!c || !c->isActiveAndEnabled()) continue;
        }
        d.fn();
    }
}

void Runtime::AddLateTicker(Component* c, std::function<void(float)> tick) {
    lateTickers_.push_back({Ref<Component>(c), std::move(tick)});
}

bool Runtime::Prepared(std::chrono::steady_clock::time_point frameStart) {
    if (!renderer || !sprites || !text) return true;
    UiRender::PrefetchAll(*this, *renderer);
    using Clock = std::chrono::steady_clock;
    // Counted from the start of the frame: with a limit of 6 ms and 4 ms already used, 2 ms are
    // left for waiting.
    const auto until = frameStart + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double, std::milli>(prepareFrameMs));
    for (;;) {
        const bool made = sprites->TakeMade();
        // TakeRendered comes first in the condition, so the text cache is polled even when the
        // sprites are not ready.
        if (text->TakeRendered() && made) return true;
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
}

void Runtime::HoldOrDraw(std::chrono::steady_clock::time_point frameStart) {
    // The screen's first frame (its start) only holds: asking for its rasters (measuring its texts)
    // comes in the next, so that the two costs fall in different frames. The caches make a steady
    // size exactly once it is asked for in three frames in a row: the picture waits for those too,
    // so that what it shows first is what it keeps showing.
    const bool made = heldFrames_ > 0 && Prepared(frameStart) && heldFrames_ >= 3;
    // The first call finds heldFrames_ at 0 and only holds; the next three ask with 1, 2 and 3, so
    // the fourth call is the earliest that can draw. With a limit of 12, the thirteenth draws
    // whatever is ready.
    if (made || heldFrames_ >= prepareMaxFrames) {
        heldFrames_ = 0;
        Render();
        frameDrawn_ = true;
    } else {
        ++heldFrames_;
    }
}

void Runtime::Frame(float dt) {
    const auto frameStart = std::chrono::steady_clock::now();
    frameDrawn_ = false;
    if (heldFrames_ > 0) {
        // The new screen's first frame has run; its picture waits, and so does the game.
        HoldOrDraw(frameStart);
        // Leaving before the clock advances drops this `dt`, so timers do not run ahead of a
        // picture nobody has seen yet.
        return;
    }
    time.deltaTime = dt;
    time.time += dt;
    ++time.frameCount;
    // Placements read by this frame's code follow the screen and the scalers as they are now.
    layout->FitRootCanvases(layout->ScreenSize());
    if (!script_.empty()) {
        ScriptedFrame f = std::move(script_.front());
        script_.pop_front();
        for (const PointerSample& s : f.samples)
            input.AddPointerSample(s.position, s.action);
        input.backKeyDown = input.backKeyDown || f.back;
    }
    events->Process();
    // A press the layer stack handled is cleared before the updates, which see only an unhandled
    // one.
    if (input.backKeyDown && layers->HandleBack()) input.backKeyDown = false;
    UpdateComponents();
    work.Drain();
    ResumeRoutines();
    tweens->Update(dt);
    // Entries of destroyed owners are removed; an inactive owner keeps its entry and is skipped
    // below.
    lateTickers_.erase(
        std::remove_if(lateTickers_.begin(), lateTickers_.end(), [](auto& t) { return !t.owner; }),
        lateTickers_.end());
    for (size_t i = 0; i < lateTickers_.size(); ++i) {
        Component* c = lateTickers_[i].owner.get();
        if (c && c->isActiveAndEnabled()) lateTickers_[i].tick(dt);
    }
    FireDelayedCalls();
    if (renderEachFrame) {
        // Notes the screen being drawn and tells whether it is new. The ids start at 0 and 1, so
        // the first drawn frame of a run counts as new.
        const bool first = std::exchange(drawnScreenId_, screenId_) != screenId_;
        if (first && prepareScreens) {
            HoldOrDraw(frameStart);
        } else {
            Render();
            frameDrawn_ = true;
        }
    }
    // Freed only now, when the passes above are done with their raw pointers.
    CollectDestroyed();
    layers->EndOfFrame();
    screens.EndOfFrame();
    // Another screen came at the end of the held screen's first frame: the held one never shows.
    if (drawnScreenId_ != screenId_) heldFrames_ = 0;
}

void Runtime::ApplicationFocus(bool hasFocus) {
    // A handler may create or destroy components, so the list is copied into weak handles.
    // Components created meanwhile are not told.
    std::vector<Ref<Component>> all(components_.begin(), components_.end());
    for (auto& r : all)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->OnApplicationFocus(hasFocus);
}

void Runtime::ApplicationQuit() {
    std::vector<Ref<Component>> all(components_.begin(), components_.end());
    for (auto& r : all)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->OnApplicationQuit();
}

void Runtime::Render() {
    if (renderer) UiRender::DrawAll(*this, *renderer);
}
