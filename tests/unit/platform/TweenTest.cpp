/*
 * Runs tweens through a Runtime's frames and checks the values they write, the callbacks they make
 * and the moment they end. A tween starts from rt.tweens with a target or owner, is set up through
 * the returned handle, and moves on as rt.Frame is called. The later tests destroy owners or kill
 * tweens halfway, some from inside a callback, and compare call counts before and after. Those
 * counts live outside the objects being destroyed, so they can still be read.
 */
#include <gtest/gtest.h>

#include "platform/anim/TweenManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"

namespace {
constexpr float kDt = 1.f / 60.f;
// Turns seconds into whole frames, rounding to the nearest: 0.5 s is 30 frames and 0.25 s is 15.
// Without the added half, a product just below a whole number would lose a frame.
void Advance(Runtime& rt, float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i)
        rt.Frame(kDt);
}

struct Waiter : Component {
    bool done = false;
    // Takes the handle by value, so the coroutine keeps its own copy while it is suspended.
    Routine WaitFor(Tween t) {
        co_await t.WaitForCompletion();
        done = true;
    }
};
} // namespace

TEST(Tween, FloatReportsEveryStepAndCompletes) {
    Runtime rt;
    Object* owner = Object::Create("owner");
    std::vector<float> values;
    int completed = 0;
    rt.tweens->Float(owner, 0, 100, 0.5f, [&](float v) { values.push_back(v); })
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completed; });
    Advance(rt, 1);
    // The tween lasts 30 frames, and one frame of slack is allowed. This is an ASSERT because the
    // next line reads index 14.
    ASSERT_GE(values.size(), 29u);
    // The fifteenth step is at 15/60 = 0.25 s, half of 0.5 s, so a linear run from 0 to 100 is
    // near 50. One step is about 3.3, so the tolerance of 2 does not let a whole step slip.
    EXPECT_NEAR(values[14], 50, 2);
    EXPECT_FLOAT_EQ(values.back(), 100);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(rt.tweens->ActiveCount(), 0);
}

TEST(Tween, TransformTweensReachTheirTargets) {
    Runtime rt;
    Object* o = Object::Create("o");
    // These tweens run side by side on one object, each on a value of its own, so none may end or
    // overwrite another.
    rt.tweens->Scale(o, 2.f, 0.3f);
    rt.tweens->LocalMoveY(o, 40, 0.3f);
    rt.tweens->AnchorPosX(o, -25, 0.3f);
    auto* img = o->AddComponent<Image>();
    rt.tweens->Fade(img, 0.25f, 0.3f);
    Advance(rt, 0.5f);
    EXPECT_FLOAT_EQ(o->rect().localScale.x, 2);
    EXPECT_FLOAT_EQ(o->rect().localPosition().y, 40);
    EXPECT_FLOAT_EQ(o->rect().anchoredPosition.x, -25);
    EXPECT_FLOAT_EQ(img->color.a, 0.25f);
}

TEST(Tween, ZeroDurationSetsAtOnce) {
    Runtime rt;
    Object* o = Object::Create("o");
    // No frame runs before the check, so the value has to be set inside the call itself.
    rt.tweens->ScaleX(o, 3, 0);
    EXPECT_FLOAT_EQ(o->rect().localScale.x, 3);
}

TEST(Tween, CompleteJumpsToEndWithoutCallbacks) {
    Runtime rt;
    Object* o = Object::Create("o");
    int completed = 0;
    rt.tweens->Scale(o, Vec3{2, 3, 1}, 1).OnComplete([&] { ++completed; });
    // Both tweens drive the scale of the same object, and only this one has an identifier.
    // Completing by identifier therefore ends this one and leaves the first running, which
    // Complete(o) then finds as the single tween left.
    rt.tweens->Scale(o, 5.f, 1).SetId(TweenId(Vec2{1, 2})).OnComplete([&] { ++completed; });
    Advance(rt, 0.1f);
    EXPECT_EQ(rt.tweens->CompleteById(TweenId(Vec2{1, 2})), 1) << "identifiers compare by value";
    EXPECT_FLOAT_EQ(o->rect().localScale.x, 5);
    EXPECT_EQ(rt.tweens->Complete(o), 1);
    // The y scale tells the two end values apart: 5 came from the tween completed first, 3 from
    // the one completed after it.
    EXPECT_FLOAT_EQ(o->rect().localScale.y, 3);
    // Runs more frames so that a completion callback put off to a later frame would be counted
    // too.
    Advance(rt, 0.2f);
    EXPECT_EQ(completed, 0);
}

TEST(Tween, KillStopsWhereItIs) {
    Runtime rt;
    Object* o = Object::Create("o");
    int completed = 0;
    rt.tweens->Scale(o, 2.f, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Advance(rt, 0.5f);
    EXPECT_EQ(rt.tweens->Kill(o), 1);
    // Read after the kill, so a jump to the end value would fail the bounds below. Half of a
    // linear run from 1 to 2 is about 1.5.
    float s = o->rect().localScale.x;
    Advance(rt, 1);
    EXPECT_FLOAT_EQ(o->rect().localScale.x, s);
    EXPECT_GT(s, 1.3f);
    EXPECT_LT(s, 1.7f);
    EXPECT_EQ(completed, 0);
}

TEST(Tween, EndlessYoyoRunsUntilKilled) {
    Runtime rt;
    Object* o = Object::Create("o");
    // A loop count of -1 means no end. Each pass takes 15 frames, so the 600 frames below hold
    // about 40 passes there and back.
    Tween t = rt.tweens->Scale(o, 2.f, 0.25f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    // Start values outside the range of the tween, so the first frame replaces both.
    float low = 10, high = 0;
    for (int i = 0; i < 600; ++i) {
        rt.Frame(kDt);
        low = std::min(low, o->rect().localScale.x);
        high = std::max(high, o->rect().localScale.x);
    }
    EXPECT_TRUE(t.IsActive());
    EXPECT_LT(low, 1.05f);
    EXPECT_GT(high, 1.95f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, SafeModeEndsQuietlyWhenTargetDies) {
    Runtime rt;
    Object* o = Object::Create("o");
    int completed = 0;
    rt.tweens->Scale(o, 2.f, 1).OnComplete([&] { ++completed; });
    // Destroyed before any frame has run, so the tween has to end without having made a single
    // step.
    rt.Destroy(o);
    Advance(rt, 1.5f);
    EXPECT_EQ(rt.tweens->ActiveCount(), 0);
    EXPECT_EQ(completed, 0);
}

TEST(Tween, RecycledSlotsDoNotReviveOldHandles) {
    Runtime rt;
    Object* owner = Object::Create("owner");
    Tween first = rt.tweens->Float(owner, 0, 1, 0.1f, [](float) {});
    Advance(rt, 0.3f);
    EXPECT_FALSE(first.IsActive());
    // Starts after the first tween has ended, so it can take over the slot the old handle still
    // refers to.
    Tween second = rt.tweens->Float(owner, 0, 1, 1, [](float) {});
    EXPECT_FALSE(first.IsActive()) << "a finished tween's handle stays dead after its slot is reused";
    // Killing through the old handle must do nothing; if the handle went by slot alone, this would
    // stop the second tween.
    first.Kill();
    EXPECT_TRUE(second.IsActive());
}

TEST(Tween, RoutineWaitsForCompletion) {
    Runtime rt;
    Object* o = Object::Create("o");
    auto* w = o->AddComponent<Waiter>();
    // The tween takes 12 frames: after 6 the routine must still be waiting, and after 12 more it
    // must have gone on.
    w->StartRoutine(w->WaitFor(rt.tweens->Scale(o, 2.f, 0.2f)));
    Advance(rt, 0.1f);
    EXPECT_FALSE(w->done);
    Advance(rt, 0.2f);
    EXPECT_TRUE(w->done);
}

TEST(Tween, EaseNamesAndEndPoints) {
    // Whatever the curve does in between, it has to start at 0 and end at 1, or a tween would jump
    // at its ends. The ASSERT guards the dereference of a name that was not found.
    for (const char* name : {"OutCirc", "OutQuad", "OutBounce", "OutBack", "InSine", "InOutSine"}) {
        auto e = EaseFromName(name);
        ASSERT_TRUE(e) << name;
        EXPECT_NEAR(EaseValue(*e, 0), 0, 1e-5) << name;
        EXPECT_NEAR(EaseValue(*e, 1), 1, 1e-5) << name;
    }
    EXPECT_FALSE(EaseFromName("Sideways"));
    // OutBack runs past its target before it settles, so halfway through it is already above 1.
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f), 1.0877f, 1e-3);
}

// ---- Ownership: a tween never calls into something that is being destroyed ----

namespace {
// A component whose value a tween drives; writing into it after it is freed shows under ASan.
struct Gauge : Component {
    float value = 0;
};

// What reached the outside world from one tween.
struct Calls {
    // Counted apart, so that a case can demand no completion even though values and updates were
    // allowed before the destruction.
    int values = 0, updates = 0, completes = 0;
    int total() const { return values + updates + completes; }
};
} // namespace

TEST(TweenOwnership, EndsQuietlyWhenTargetOrOwnerIsDestroyed) {
    struct Case {
        const char* name;
        // Starts one tween on the fixture and returns what to destroy mid-tween.
        std::function<std::function<void()>(Runtime&, Object*, Gauge*, Calls&)> start;
    };
    const Case cases[] = {
        {"float owned by a component, component destroyed",
         [](Runtime& rt, Object*, Gauge* g, Calls& calls) {
             // The callback writes through a plain pointer to the component that owns the tween,
             // so one step after the component is gone would write into freed memory.
             rt.tweens->Float(g, 0, 1, 1, [g, &calls](float v) { g->value = v, ++calls.values; })
                 .OnUpdate([&calls] { ++calls.updates; })
                 .OnComplete([&calls] { ++calls.completes; });
             return std::function<void()>([&rt, g] { rt.Destroy(g); });
         }},
        {"float owned by a component, its object destroyed",
         [](Runtime& rt, Object* o, Gauge* g, Calls& calls) {
             // Here the object is destroyed and not the component, so the tween has to notice that
             // its owner went along with its object.
             rt.tweens->Float(g, 0, 1, 1, [g, &calls](float v) { g->value = v, ++calls.values; })
                 .OnComplete([&calls] { ++calls.completes; });
             return std::function<void()>([&rt, o] { rt.Destroy(o); });
         }},
        {"float owned by an object, its parent destroyed",
         [](Runtime& rt, Object* o, Gauge*, Calls& calls) {
             // The owner is a child of what gets destroyed, so the end has to reach tweens further
             // down the tree.
             Object* child = Object::Create("child", o);
             rt.tweens->Float(child, 0, 1, 1, [&calls](float) { ++calls.values; }).OnComplete([&calls] {
                 ++calls.completes;
             });
             return std::function<void()>([&rt, o] { rt.Destroy(o); });
         }},
        {"move of a destroyed object",
         [](Runtime& rt, Object* o, Gauge*, Calls& calls) {
             // No owner is named here; the moved object itself has to end the tween when it goes.
             rt.tweens->Move(o, Vec3{5, 5, 0}, 1)
                 .OnUpdate([&calls] { ++calls.updates; })
                 .OnComplete([&calls] { ++calls.completes; });
             return std::function<void()>([&rt, o] { rt.Destroy(o); });
         }},
        {"fade of a destroyed graphic",
         [](Runtime& rt, Object* o, Gauge*, Calls& calls) {
             // Only the image component is destroyed and its object stays, so watching the object
             // alone would not be enough.
             auto* img = o->AddComponent<Image>();
             rt.tweens->Fade(img, 0, 1).OnUpdate([&calls] { ++calls.updates; }).OnComplete([&calls] {
                 ++calls.completes;
             });
             return std::function<void()>([&rt, img] { rt.Destroy(img); });
         }},
        {"scale of a live object whose owner component is destroyed",
         [](Runtime& rt, Object*, Gauge* g, Calls& calls) {
             Object* other = Object::Create("other");
             // The scaled object lives on, so SetOwner is the one thing that ties this tween to
             // the component its OnUpdate writes to.
             rt.tweens->Scale(other, 2.f, 1)
                 .SetOwner(g)
                 .OnUpdate([g, &calls] { g->value += 1, ++calls.updates; })
                 .OnComplete([&calls] { ++calls.completes; });
             return std::function<void()>([&rt, g] { rt.Destroy(g); });
         }},
    };
    for (const Case& tc : cases) {
        Runtime rt;
        Object* o = Object::Create("o");
        auto* g = o->AddComponent<Gauge>();
        Calls calls;
        auto destroy = tc.start(rt, o, g, calls);
        Advance(rt, 0.25f);
        // Guards against an empty pass: without a call before the destruction, finding no calls
        // afterwards would prove nothing.
        ASSERT_GT(calls.total(), 0) << tc.name << ": the tween ran before its owner went";
        ASSERT_EQ(rt.tweens->ActiveCount(), 1) << tc.name;
        destroy();
        // Taken right after destroy() and before any further frame, as the count of active tweens
        // must already be 0 at this point.
        int before = calls.total();
        EXPECT_EQ(rt.tweens->ActiveCount(), 0) << tc.name << ": over from Destroy on, not only at frame end";
        // Well past the 0.75 s the tween had left, so a late step or completion would have shown
        // itself.
        Advance(rt, 1.5f);
        EXPECT_EQ(calls.total(), before) << tc.name << ": no value, update or completion afterwards";
        EXPECT_EQ(calls.completes, 0) << tc.name;
    }
}

TEST(TweenOwnership, OnCompleteDestroyingAnotherTargetStopsItInTheSameFrame) {
    struct Case {
        const char* name;
        bool victimFirst;     // the victim's slot is stepped before the killer's in a frame
        float victimDuration; // 0.2 ends in the killer's frame
    };
    const Case cases[] = {
        {"victim stepped after, would complete in that frame", false, 0.2f},
        {"victim stepped after, longer", false, 0.5f},
        {"victim stepped before, longer", true, 0.5f},
    };
    for (const Case& tc : cases) {
        Runtime rt;
        Object* killer = Object::Create("killer");
        Object* victim = Object::Create("victim");
        auto* g = victim->AddComponent<Gauge>();
        Calls victimCalls;
        // Stays at -1 if the killer's callback never ran, which the ASSERT_GE below catches before
        // the counts are compared.
        int atDestroy = -1;
        // Starts two tweens that have to stop together: one that scales the victim object, and one
        // owned by a component on it. It is a lambda so that it can be run before or after the
        // killer's tween is started.
        auto startVictim = [&] {
            rt.tweens->Scale(victim, 2.f, tc.victimDuration)
                .OnUpdate([&] { ++victimCalls.updates; })
                .OnComplete([&] { ++victimCalls.completes; });
            rt.tweens->Float(g, 0, 1, tc.victimDuration,
                             [&, g](float v) { g->value = v, ++victimCalls.values; });
        };
        if (tc.victimFirst) startVictim();
        rt.tweens->Scale(killer, 2.f, 0.2f).OnComplete([&] {
            // Noted before Destroy, so one more call from the victim, even later in this same
            // frame, makes the totals differ. With a duration of 0.2 s the victim would complete
            // in this very frame, the twelfth.
            atDestroy = victimCalls.total();
            rt.Destroy(victim);
        });
        if (!tc.victimFirst) startVictim();
        Advance(rt, 1);
        ASSERT_GE(atDestroy, 0) << tc.name;
        EXPECT_EQ(victimCalls.total(), atDestroy) << tc.name;
        EXPECT_EQ(victimCalls.completes, 0) << tc.name;
        EXPECT_EQ(rt.tweens->ActiveCount(), 0) << tc.name;
    }
}

TEST(TweenOwnership, KilledFromItsOwnCallback) {
    struct Case {
        const char* name;
        // Called from the tween's own callback on its third step.
        void (*act)(Runtime&, Object*, Tween&);
        bool restarts; // starts a new tween in the freed slot
    };
    const Case cases[] = {
        {"handle kill", [](Runtime&, Object*, Tween& t) { t.Kill(); }, false},
        {"manager kill by target", [](Runtime& rt, Object* o, Tween&) { rt.tweens->Kill(o); }, false},
        {"complete", [](Runtime&, Object*, Tween& t) { t.Complete(); }, false},
        {"kill all", [](Runtime& rt, Object*, Tween&) { rt.tweens->KillAll(); }, false},
        {"kill and start another in the same slot", [](Runtime&, Object*, Tween& t) { t.Kill(); }, true},
    };
    // Both callbacks are tried, as each one runs user code in the middle of the tween's own step.
    for (bool fromValue : {false, true}) {
        for (const Case& tc : cases) {
            SCOPED_TRACE(std::string(tc.name) + (fromValue ? " (from a float's value)" : " (from OnUpdate)"));
            Runtime rt;
            Object* o = Object::Create("o");
            Calls calls;
            int replacementValues = 0;
            // Declared ahead of the callbacks, which hold it by reference, and filled when Float
            // returns. By the third step it refers to the running tween.
            Tween self;
            auto step = [&] {
                // Acts on the third step alone but goes on counting, so a fourth step after the
                // kill would leave updates at 4 and fail the check below.
                if (++calls.updates != 3) return;
                tc.act(rt, o, self);
                // Starts the new tween while the killed one is still inside its callback, when
                // what is left of the old step could spoil the new tween's state.
                if (tc.restarts)
                    rt.tweens->Float(o, 0, 1, 0.1f, [&](float) { ++replacementValues; })
                        .SetEase(Ease::Linear);
            };
            if (fromValue)
                self = rt.tweens->Float(o, 0, 1, 1, [&](float) { step(); });
            else
                self = rt.tweens->Float(o, 0, 1, 1, [&](float) { ++calls.values; }).OnUpdate(step);
            self.OnComplete([&] { ++calls.completes; });
            // Longer than the tween's full second, so one that survived would reach its end and be
            // counted as complete.
            Advance(rt, 1.5f);
            EXPECT_EQ(calls.updates, 3);
            EXPECT_EQ(calls.completes, 0);
            EXPECT_FALSE(self.IsActive());
            EXPECT_EQ(rt.tweens->ActiveCount(), 0);
            if (tc.restarts) {
                // The new tween lasts 0.1 s, which is 6 frames, so fewer than 6 values would mean
                // it was cut short.
                EXPECT_GE(replacementValues, 6) << "the new tween runs on its own";
            }
        }
    }
}

namespace {
struct TweenWaiter : Component {
    // The count is kept outside the component, since the component may be destroyed before the
    // test reads it.
    int* resumed = nullptr;
    Routine Await(Tween t) {
        co_await t.WaitForCompletion();
        ++*resumed;
    }
};
} // namespace

// A routine waiting on a tween resumes once the tween has ended in any way, also quietly because
// the tween's owner went; when it is the routine's own owner that went, the routine ends with it.
TEST(TweenOwnership, RoutineAwaitingATweenWhoseOwnerWent) {
    for (bool sameOwner : {false, true}) {
        SCOPED_TRACE(sameOwner ? "the routine's own owner" : "another component");
        Runtime rt;
        int resumed = 0, completed = 0;
        auto* tweenOwner = Object::Create("tweenOwner")->AddComponent<Gauge>();
        // In the first round the routine sits on another object and outlives the tween's owner. In
        // the second it shares the object, so one Destroy takes both the tween and the routine.
        auto* waiter = sameOwner ? tweenOwner->object()->AddComponent<TweenWaiter>()
                                 : Object::Create("waiter")->AddComponent<TweenWaiter>();
        waiter->resumed = &resumed;
        Tween t = rt.tweens->Float(tweenOwner, 0, 1, 1, [tweenOwner](float v) { tweenOwner->value = v; });
        t.OnComplete([&] { ++completed; });
        waiter->StartRoutine(waiter->Await(t));
        Advance(rt, 0.25f);
        EXPECT_EQ(resumed, 0);
        rt.Destroy(tweenOwner->object());
        // A single frame has to be enough for the waiter to resume after the owner went; it does
        // not wait out the tween's full second.
        rt.Frame(kDt);
        EXPECT_EQ(resumed, sameOwner ? 0 : 1);
        // Runs past the time the tween would have taken, so a second resumption or a late
        // completion would show in the counts.
        Advance(rt, 1.5f);
        EXPECT_EQ(resumed, sameOwner ? 0 : 1);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(rt.RunningRoutineCount(), 0u);
    }
}
