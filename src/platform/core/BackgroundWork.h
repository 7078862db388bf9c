#pragma once
#include <exception>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Async.h"
#include "platform/core/CompletionQueue.h"
#include "platform/core/Component.h"
#include "platform/core/WorkerPool.h"

// Work of the running game off the main thread: a small worker pool, the main-thread completion
// queue and the results still running. The runtime drains it once per frame in step 4, right
// before routines resume: a result whose work ended during frame N lands in the drain of frame
// N + 1 at the latest (N itself if it ended before that frame's drain), and a routine awaiting it
// resumes in that same step. Everything here is main-thread only unless it says otherwise.
class BackgroundWork {
public:
    // A pool of `threads` workers, started with the first job.
    explicit BackgroundWork(unsigned threads = DefaultThreads());
    // Shuts down (see Shutdown).
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Runs `job` on a worker, called with a CancelToken (or with nothing); its return value, or
    // the text of what it threw, comes back as the result for `owner` (nullptr: the run itself).
    // An owner that is not active and enabled gets a result that is cancelled already.
    template <class F> auto Run(Component* owner, F job);
    // A running result for `owner` that the caller completes through the promise, from any thread
    // (HTTP, cloud and video requests that have threads of their own).
    template <class T> std::pair<Async<T>, AsyncPromise<T>> Expect(Component* owner);
    // The queue for plain main-thread callbacks posted from any thread; keep the shared_ptr, a post
    // after the run has ended is refused.
    const std::shared_ptr<CompletionQueue>& completions() const { return queue_; }

    // Frame step 4: lands what was posted, then cancels running results whose owner has gone.
    void Drain();
    // Blocks until no job is queued in or running on the pool (a host that steps time by hand).
    void WaitIdle() { pool_.WaitIdle(); }
    // The run ends: every running result is cancelled, jobs not yet started are dropped, running
    // ones are waited for; nothing is delivered afterwards. Safe to call twice.
    void Shutdown();
    // Results not yet finished, failed or cancelled.
    size_t RunningCount() const;
    // Worker threads started so far.
    size_t startedThreads() const { return pool_.startedThreads(); }

    // A few workers, leaving a core to the main thread.
    static unsigned DefaultThreads();

private:
    void AssertMainThread() const;

    std::thread::id mainThread_ = std::this_thread::get_id();
    std::shared_ptr<CompletionQueue> queue_ = std::make_shared<CompletionQueue>();
    WorkerPool pool_;
    std::vector<std::shared_ptr<AsyncCore>> running_;
    bool shutDown_ = false;
};

template <class T> std::pair<Async<T>, AsyncPromise<T>> BackgroundWork::Expect(Component* owner) {
    AssertMainThread();
    auto state = std::make_shared<AsyncState<T>>();
    state->owner = Ref<Component>(owner);
    state->hasOwner = owner != nullptr;
    if (shutDown_ || state->OwnerGone())
        state->Cancel();
    else
        running_.push_back(state);
    return {Async<T>(state), AsyncPromise<T>(state, queue_)};
}

template <class F> auto BackgroundWork::Run(Component* owner, F job) {
    constexpr bool takesToken = std::is_invocable_v<F&, const CancelToken&>;
    using R = std::remove_cvref_t<typename std::conditional_t<
        takesToken, std::invoke_result<F&, const CancelToken&>, std::invoke_result<F&>>::type>;
    auto [result, promise] = Expect<R>(owner);
    if (!result.running()) return result;
    // Shared so that a job with move-only captures still fits a std::function.
    auto fn = std::make_shared<F>(std::move(job));
    bool queued = pool_.Submit([promise = promise, fn] {
        if (promise.cancelled()) return; // nobody wants it any more: skip the work
        CancelToken token = promise.token();
        try {
            auto call = [&]() -> decltype(auto) {
                if constexpr (takesToken)
                    return (*fn)(token);
                else
                    return (*fn)();
            };
            if constexpr (std::is_void_v<R>) {
                call();
                promise.Finish();
            } else {
                promise.Finish(call());
            }
        } catch (const std::exception& ex) {
            promise.Fail(ex.what());
        } catch (...) {
            promise.Fail("unknown error");
        }
    });
    if (!queued) result.Cancel();
    return result;
}
