/*
 * Runs jobs on real threads through a Runtime's work and checks when, where and how often their
 * results come back. A result waits until the next rt.Frame, whose drain runs OnDone callbacks and
 * resumes awaiting routines on the thread that calls Frame. Most tests therefore keep one order:
 * start a job, perhaps hold it at a Gate, call WaitIdle so that its work is over, then step a
 * frame and read what was recorded. Cancelled owners, throwing jobs, promises settled by other
 * threads and the end of the run are variations on that path.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/BackgroundWork.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

// Real worker threads throughout; events are ordered with gates and latches, never with sleeps.
namespace {
constexpr float kDt = 1.f / 60.f;

// A one-way door a job waits at until the test opens it.
class Gate {
public:
    // The flag is set under the mutex and stays set, so a job that reaches Wait after Open passes
    // straight through.
    void Open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        cv_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        // The predicate guards against spurious wakeups and against a notify sent before this
        // thread began to wait.
        cv_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool open_ = false;
};

// A job that starts, waits until the test lets it go, and notes whether it was still wanted then.
struct HeldJob {
    // The job captures this and uses both gates and sawCancel, so a HeldJob must outlive its job:
    // open release and call WaitIdle before it goes out of scope.
    Gate started, release;
    std::atomic<bool> sawCancel{false};
    Async<int> Start(Runtime& rt, Component* owner, int value) {
        return rt.work.Run(owner, [this, value](const CancelToken& token) {
            started.Open();
            release.Wait();
            // Read after release, so a test that cancels first and opens the gate second gets a
            // settled answer.
            sawCancel = token.cancelled();
            return value;
        });
    }
};

// What reached the main thread: through a callback or a resumed routine.
struct Landing {
    int calls = 0;
    // Starting at -1 and Running keeps a Landing that was never recorded from looking like a
    // finished one.
    int64_t frame = -1;
    std::thread::id thread;
    AsyncStatus status = AsyncStatus::Running;
    std::string error;
    void Record(Runtime& rt, AsyncStatus s, std::string e = {}) {
        ++calls;
        frame = rt.time.frameCount;
        thread = std::this_thread::get_id();
        status = s;
        error = std::move(e);
    }
};

struct Receiver : Component {
    // Awaiting yields the Async itself rather than its value, so the routine can record a
    // cancelled or failed outcome too. The value is read only when finished. Both pointers refer
    // to locals of the test, which must outlive the routine.
    template <class T> Routine Await(Async<T> pending, Landing* resumed, T* value = nullptr) {
        Async<T> r = co_await pending;
        resumed->Record(runtime(), r.status(), r.error());
        if (value && r.finished()) *value = r.value();
    }
};

// A job that runs until its result is cancelled; the spin yields but never sleeps.
void UntilCancelled(const CancelToken& token) {
    // Returns only once the result is cancelled, so a test using it must cancel the result or end
    // the run, or the worker spins forever.
    while (!token.cancelled())
        std::this_thread::yield();
}
} // namespace

TEST(BackgroundWork, ResultLandsOnTheMainThreadInTheFrameAfterItsWorkEnds) {
    Runtime rt;
    auto* owner = Object::Create("o")->AddComponent<Receiver>();
    Gate release;
    std::thread::id jobThread;
    // The gate keeps the job unfinished through the three frames below, which makes the checks for
    // a running result independent of thread timing.
    Async<int> r = rt.work.Run(owner, [&] {
        release.Wait();
        jobThread = std::this_thread::get_id();
        return 42;
    });
    Landing callback, routine;
    int callbackValue = 0, routineValue = 0;
    r.OnDone([&](Async<int>& a) {
        callback.Record(rt, a.status());
        callbackValue = a.value();
    });
    owner->StartRoutine(owner->Await(r, &routine, &routineValue));
    for (int i = 0; i < 3; ++i)
        rt.Frame(kDt);
    EXPECT_TRUE(r.running());
    EXPECT_EQ(callback.calls + routine.calls, 0);

    release.Open();
    rt.work.WaitIdle(); // the work has ended between frames
    // No frame runs between the end of the work and this reading, so the landing must carry the
    // very next number: 4 if this reads 3.
    int64_t endedAfter = rt.time.frameCount;
    EXPECT_TRUE(r.running()) << "nothing lands outside the drain";
    rt.Frame(kDt);

    ASSERT_TRUE(r.finished());
    EXPECT_EQ(r.value(), 42);
    EXPECT_NE(jobThread, std::this_thread::get_id()) << "the job ran on a worker";
    for (const Landing* l : {&callback, &routine}) {
        EXPECT_EQ(l->calls, 1);
        EXPECT_EQ(l->frame, endedAfter + 1);
        EXPECT_EQ(l->thread, std::this_thread::get_id());
        EXPECT_EQ(l->status, AsyncStatus::Finished);
    }
    EXPECT_EQ(callbackValue, 42);
    EXPECT_EQ(routineValue, 42);
    EXPECT_EQ(rt.work.RunningCount(), 0u);
}

TEST(BackgroundWork, OwnerThatGoesGetsNothing) {
    struct Case {
        const char* name;
        void (*act)(Runtime&, Receiver*);
    };
    // Each action makes the owner unable to receive in a different way; the parent created below
    // exists for the case that deactivates it.
    const Case cases[] = {
        {"destroyed", [](Runtime& rt, Receiver* c) { rt.Destroy(c->object()); }},
        {"component destroyed", [](Runtime& rt, Receiver* c) { rt.Destroy(c); }},
        {"deactivated", [](Runtime&, Receiver* c) { c->object()->SetActive(false); }},
        {"parent deactivated", [](Runtime&, Receiver* c) { c->object()->parent()->SetActive(false); }},
        {"disabled", [](Runtime&, Receiver* c) { c->SetEnabled(false); }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Runtime rt;
        auto* owner = Object::Create("o", Object::Create("parent"))->AddComponent<Receiver>();
        HeldJob job;
        Async<int> r = job.Start(rt, owner, 1);
        Landing callback, routine;
        r.OnDone([&](Async<int>& a) { callback.Record(rt, a.status()); });
        owner->StartRoutine(owner->Await(r, &routine));
        // Without this wait the action could hit a job still in the queue, and sawCancel might
        // never be set.
        job.started.Wait(); // the job is running
        rt.Frame(kDt);
        tc.act(rt, owner);
        rt.Frame(kDt);
        EXPECT_TRUE(r.cancelled()) << "cancelled within a frame, while the job still runs";

        job.release.Open(); // the job finishes later
        rt.work.WaitIdle();
        EXPECT_TRUE(job.sawCancel) << "the job can see it is no longer wanted";
        // Extra frames give a late result every chance to land wrongly before the counts are
        // checked.
        for (int i = 0; i < 3; ++i)
            rt.Frame(kDt);
        EXPECT_TRUE(r.cancelled());
        EXPECT_EQ(callback.calls, 0);
        // The routine belongs to the same component as the result, so it ends with its owner
        // instead of resuming as cancelled.
        EXPECT_EQ(routine.calls, 0);
        EXPECT_EQ(rt.RunningRoutineCount(), 0u);
        EXPECT_EQ(rt.work.RunningCount(), 0u);
    }
}

TEST(BackgroundWork, OwnerDestroyedByAnEarlierLandingInTheSameDrain) {
    Runtime rt;
    auto* first = Object::Create("first")->AddComponent<Receiver>();
    auto* second = Object::Create("second")->AddComponent<Receiver>();
    Landing secondLanding;
    rt.work.Run(first, [] { return 1; }).OnDone([&](Async<int>&) { rt.Destroy(second->object()); });
    // Waiting here, before the second job is even started, fixes the order of the two completions.
    // With no frame in between, both are still pending when the single Frame below drains them.
    rt.work.WaitIdle(); // both land in one drain, the first one first
    Async<int> late = rt.work.Run(second, [] { return 2; });
    late.OnDone([&](Async<int>& a) { secondLanding.Record(rt, a.status()); });
    rt.work.WaitIdle();
    rt.Frame(kDt);
    EXPECT_TRUE(late.cancelled());
    EXPECT_EQ(secondLanding.calls, 0);
}

TEST(BackgroundWork, ResultsCanBeAwaitedAndCancelledByHand) {
    Runtime rt;
    auto* owner = Object::Create("o")->AddComponent<Receiver>();
    // The result belongs to owner but is awaited by waiter, which stays alive and active; that
    // separates cancelling a result from stopping the routine that awaits it.
    auto* waiter = Object::Create("w")->AddComponent<Receiver>();
    HeldJob job;
    Async<int> r = job.Start(rt, owner, 5);
    Landing callback, resumed;
    r.OnDone([&](Async<int>&) { ++callback.calls; });
    waiter->StartRoutine(waiter->Await(r, &resumed));
    job.started.Wait();
    rt.Frame(kDt);
    // Cancelled by hand while the job is held: the callback is dropped, but the waiting routine
    // resumes and sees Cancelled.
    r.Cancel();
    job.release.Open();
    rt.work.WaitIdle();
    rt.Frame(kDt);
    EXPECT_TRUE(job.sawCancel);
    EXPECT_EQ(callback.calls, 0);
    EXPECT_EQ(resumed.calls, 1) << "a routine of another, live component goes on";
    EXPECT_EQ(resumed.status, AsyncStatus::Cancelled);

    // An owner that is inactive when it asks gets a cancelled result and no work is done.
    owner->object()->SetActive(false);
    std::atomic<int> ran{0};
    Async<int> refused = rt.work.Run(owner, [&] { return ++ran; });
    rt.work.WaitIdle();
    rt.Frame(kDt);
    EXPECT_TRUE(refused.cancelled());
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(Async<int>().cancelled()) << "an empty handle";
}

TEST(BackgroundWork, AJobThatThrowsFails) {
    struct Case {
        const char* name;
        std::function<int()> job;
        const char* error;
    };
    // A standard exception passes on its what() text; a thrown int has none, so a fixed text
    // stands in.
    const Case cases[] = {
        {"a standard exception", []() -> int { throw std::runtime_error("disk on fire"); }, "disk on fire"},
        {"anything else", []() -> int { throw 7; }, "unknown error"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Runtime rt;
        auto* owner = Object::Create("o")->AddComponent<Receiver>();
        Async<int> r = rt.work.Run(owner, tc.job);
        Landing callback, routine;
        r.OnDone([&](Async<int>& a) { callback.Record(rt, a.status(), a.error()); });
        owner->StartRoutine(owner->Await(r, &routine));
        rt.work.WaitIdle();
        rt.Frame(kDt);
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(r.error(), tc.error);
        for (const Landing* l : {&callback, &routine}) {
            EXPECT_EQ(l->calls, 1);
            EXPECT_EQ(l->status, AsyncStatus::Failed);
            EXPECT_EQ(l->error, tc.error);
            EXPECT_EQ(l->thread, std::this_thread::get_id());
        }
    }
    // A void job fails the same way and finishes without a value.
    Runtime rt;
    auto* owner = Object::Create("o")->AddComponent<Receiver>();
    Async<void> bad = rt.work.Run(owner, [] { throw std::logic_error("no"); });
    Async<void> good = rt.work.Run(owner, [] {});
    rt.work.WaitIdle();
    rt.Frame(kDt);
    EXPECT_TRUE(bad.failed());
    EXPECT_EQ(bad.error(), "no");
    EXPECT_TRUE(good.finished());
}

TEST(BackgroundWork, ManyJobsLandExactlyOnce) {
    Runtime rt;
    auto* owner = Object::Create("o")->AddComponent<Receiver>();
    constexpr int kJobs = 1000;
    std::vector<int> landed(kJobs, 0);
    int offMainThread = 0;
    const auto mainThread = std::this_thread::get_id();
    for (int i = 0; i < kJobs; ++i)
        rt.work.Run(owner, [i] { return i * 3; }).OnDone([&, i](Async<int>& a) {
            // A right value adds 1 and a wrong one 100, so the single check for 1 catches a lost
            // job (0), a double landing (2) and a wrong result (100).
            landed[i] += a.value() == i * 3 ? 1 : 100;
            offMainThread += std::this_thread::get_id() != mainThread;
        });
    // Frames run while the workers are busy: some land early, the rest after the wait.
    for (int f = 0; f < 5; ++f)
        rt.Frame(kDt);
    rt.work.WaitIdle();
    for (int f = 0; f < 3; ++f)
        rt.Frame(kDt);
    for (int i = 0; i < kJobs; ++i)
        ASSERT_EQ(landed[i], 1) << "job " << i;
    EXPECT_EQ(offMainThread, 0);
    EXPECT_EQ(rt.work.RunningCount(), 0u);
    EXPECT_LE(rt.work.startedThreads(), size_t(BackgroundWork::DefaultThreads()));
}

TEST(BackgroundWork, ResultsFromThreadsOfTheirOwn) {
    // Held by pointer so that the test can end the run midway while handles, promises and the
    // queue live on.
    auto rt = std::make_unique<Runtime>();
    auto* owner = Object::Create("o")->AddComponent<Receiver>();
    // Expect starts no job: it gives a result to listen to and a promise that any thread may
    // settle.
    auto [reply, promise] = rt->work.Expect<std::string>(owner);
    auto [refusal, refusalPromise] = rt->work.Expect<std::string>(owner);
    std::thread::id postedOn;
    std::thread::id ranOn;
    // The thread takes its own copies of the promises, while the remaining locals are captured by
    // reference and stay valid because of the join.
    std::thread request([&, promise = promise, refusalPromise = refusalPromise] {
        promise.Finish("body");
        promise.Fail("too late: only the first outcome counts");
        refusalPromise.Fail("404");
        postedOn = std::this_thread::get_id();
        rt->work.completions()->Post([&] { ranOn = std::this_thread::get_id(); });
    });
    // Everything has been posted once the join returns, yet the reply still runs: settling a
    // promise only queues the outcome for the next frame.
    request.join();
    EXPECT_TRUE(reply.running());
    rt->Frame(kDt);
    ASSERT_TRUE(reply.finished());
    EXPECT_EQ(reply.value(), "body");
    EXPECT_TRUE(refusal.failed());
    EXPECT_EQ(refusal.error(), "404");
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_NE(postedOn, ranOn);

    // A producer that outlives the run: its posts are refused, nothing runs, nothing crashes.
    auto queue = rt->work.completions();
    auto [orphan, orphanPromise] = rt->work.Expect<int>(owner);
    rt.reset();
    EXPECT_TRUE(orphan.cancelled());
    EXPECT_TRUE(orphanPromise.cancelled());
    bool ran = false;
    std::thread late([&, orphanPromise = orphanPromise] {
        orphanPromise.Finish(1);
        EXPECT_FALSE(queue->Post([&] { ran = true; }));
    });
    late.join();
    // Drain returns 0 because the refused post was not kept.
    EXPECT_EQ(queue->Drain(), 0u);
    EXPECT_FALSE(ran);
}

TEST(BackgroundWork, RunEndsWithJobsQueuedAndRunning) {
    const unsigned workers = BackgroundWork::DefaultThreads();
    // Declared outside the block, since jobs still count into them while the Runtime is being
    // destroyed and the checks read them after it.
    std::atomic<int> started{0}, sawCancel{0}, queuedRan{0};
    int landed = 0;
    {
        Runtime rt;
        auto* owner = Object::Create("o")->AddComponent<Receiver>();
        // One result whose work is over but has not landed yet.
        rt.work.Run(owner, [] { return 0; }).OnDone([&](Async<int>&) { ++landed; });
        // The first job is over but no frame follows, so its callback stays pending and landed
        // must remain 0.
        rt.work.WaitIdle();
        // Every worker busy until its result is cancelled, with more work queued behind.
        std::latch allRunning(workers);
        // Each of these jobs holds one worker until cancelled, so the latch reaches zero only when
        // all are taken. With 4 workers, 4 jobs spin and the 100 queued below can't start.
        for (unsigned i = 0; i < workers; ++i)
            rt.work
                .Run(owner,
                     [&](const CancelToken& token) {
                         ++started;
                         allRunning.count_down();
                         UntilCancelled(token);
                         ++sawCancel;
                         return 1;
                     })
                .OnDone([&](Async<int>&) { ++landed; });
        for (int i = 0; i < 100; ++i)
            rt.work.Run(owner, [&] { return ++queuedRan; }).OnDone([&](Async<int>&) { ++landed; });
        // Ending the run any earlier could drop a spinning job before it started, and the counts
        // of started and sawCancel would fall short of workers.
        allRunning.wait();
    } // the run ends here: no hang, no crash, nothing lands
    EXPECT_EQ(started, int(workers));
    EXPECT_EQ(sawCancel, int(workers));
    EXPECT_EQ(queuedRan, 0) << "jobs not yet started are dropped";
    EXPECT_EQ(landed, 0);
}
