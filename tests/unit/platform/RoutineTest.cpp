/*
 * Drives coroutine routines through a Runtime one frame at a time and checks when they run and
 * when they end. A component makes a routine, StartRoutine hands back a handle, and the tests read
 * that handle together with counters the routine body writes. Time passes only through rt.Frame,
 * so the waits are measured in frames of 1/60 s. Each test makes its Runtime before any Object.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace {
struct Counter : Component {
    int ticks = 0;
    bool finished = false;
    // Endless on purpose: ticks goes up before each wait, so it counts how often the body was
    // entered, and the loop can end only from outside.
    Routine Loop() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine Timed(float s) {
        co_await WaitForSeconds{s};
        finished = true;
    }
    // The finished flag turns true only after the other routine's handle lets this one go on, so
    // it shows the moment of resumption.
    Routine WaitOn(RoutineHandle other) {
        co_await other;
        finished = true;
    }
};

constexpr float kDt = 1.f / 60.f;
} // namespace

TEST(Routine, RunsAtOnceThenOncePerFrame) {
    Runtime rt;
    auto* c = Object::Create("o")->AddComponent<Counter>();
    c->StartRoutine(c->Loop());
    EXPECT_EQ(c->ticks, 1) << "a routine runs up to its first wait when started";
    for (int i = 0; i < 5; ++i)
        rt.Frame(kDt);
    EXPECT_EQ(c->ticks, 6);
}

TEST(Routine, StopsWithItsOwner) {
    struct Case {
        const char* name;
        void (*act)(Runtime&, Object*);
    };
    const Case cases[] = {
        {"destroyed", [](Runtime& rt, Object* o) { rt.Destroy(o); }},
        {"deactivated", [](Runtime&, Object* o) { o->SetActive(false); }},
        {"parent deactivated", [](Runtime&, Object* o) { o->parent()->SetActive(false); }},
    };
    for (const Case& tc : cases) {
        Runtime rt;
        Object* parent = Object::Create("p");
        Object* o = Object::Create("o", parent);
        auto* c = o->AddComponent<Counter>();
        RoutineHandle h = c->StartRoutine(c->Loop());
        rt.Frame(kDt);
        // Taken before the act, so a tick made during the stop itself would also show up in the
        // later comparison.
        int before = c->ticks;
        tc.act(rt, o);
        EXPECT_TRUE(h.IsDone()) << tc.name;
        // Goes on to the next case if both flags are still set, as there is then nothing to switch
        // back on.
        if (o->activeSelf() && parent->activeSelf()) continue;
        // Reactivating does not bring a stopped routine back.
        o->SetActive(true);
        parent->SetActive(true);
        for (int i = 0; i < 3; ++i)
            rt.Frame(kDt);
        EXPECT_EQ(c->ticks, before) << tc.name;
        EXPECT_EQ(rt.RunningRoutineCount(), 0u) << tc.name;
    }
}

TEST(Routine, CannotStartOnInactiveObject) {
    Runtime rt;
    Object* o = Object::Create("o");
    auto* c = o->AddComponent<Counter>();
    o->SetActive(false);
    RoutineHandle h = c->StartRoutine(c->Loop());
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(c->ticks, 0);
}

TEST(Routine, WaitForSecondsAndWaitForAnother) {
    Runtime rt;
    auto* a = Object::Create("a")->AddComponent<Counter>();
    auto* b = Object::Create("b")->AddComponent<Counter>();
    RoutineHandle timed = a->StartRoutine(a->Timed(0.5f));
    b->StartRoutine(b->WaitOn(timed));
    int frames = 0;
    while (!a->finished && frames < 100)
        rt.Frame(kDt), ++frames;
    // The routine reaches its wait when started, before any frame, so 30 frames of 1/60 s make up
    // the 0.5 s. The limit of 100 keeps a wait that never ends from hanging the test.
    EXPECT_EQ(frames, 30) << "0.5 s at 60 fps";
    // The waiter may resume in the frame that ended the other routine or in the next one; both are
    // accepted.
    if (!b->finished) rt.Frame(kDt);
    EXPECT_TRUE(b->finished) << "the waiter resumes once the other routine has ended";
}

TEST(Routine, StopOneAndStopAll) {
    Runtime rt;
    auto* c = Object::Create("o")->AddComponent<Counter>();
    RoutineHandle h1 = c->StartRoutine(c->Loop());
    RoutineHandle h2 = c->StartRoutine(c->Loop());
    c->StopRoutine(h1);
    EXPECT_TRUE(h1.IsDone());
    EXPECT_FALSE(h2.IsDone());
    c->StopAllRoutines();
    EXPECT_TRUE(h2.IsDone());
}

TEST(Routine, DelayedCallSkipsDeadOwner) {
    Runtime rt;
    Object* o = Object::Create("o");
    auto* c = o->AddComponent<Counter>();
    int fired = 0;
    // The two calls add different amounts, so the sum tells which ran: 10 is the runtime's call
    // alone, 11 would mean the destroyed component's call ran as well. The delay of 0.1 s is 6
    // frames, well within the 10 that follow.
    c->Invoke([&] { ++fired; }, 0.1f);
    rt.DelayedCall(0.1f, [&] { fired += 10; });
    rt.Destroy(o);
    for (int i = 0; i < 10; ++i)
        rt.Frame(kDt);
    EXPECT_EQ(fired, 10);
}

namespace {
struct Thrower : Component {
    Routine Fail() {
        co_await NextFrame{};
        throw std::runtime_error("bad content");
    }
};
// Global because the sink lambda captures nothing. The sink copies the line, since a string_view
// does not keep its text alive.
std::string gLastLine;
} // namespace

TEST(Routine, AThrowingRoutineEndsAndTheGameGoesOn) {
    Runtime rt;
    Log::SetSink([](std::string_view line) { gLastLine = std::string(line); });
    auto* t = Object::Create("o")->AddComponent<Thrower>();
    RoutineHandle h = t->StartRoutine(t->Fail());
    // This frame resumes the routine after its wait and makes it throw; the next one shows that
    // the runtime still steps afterwards.
    rt.Frame(kDt);
    rt.Frame(kDt);
    Log::SetSink(nullptr);
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(gLastLine, "routine failed: bad content");
    EXPECT_EQ(rt.RunningRoutineCount(), 0u);
}
