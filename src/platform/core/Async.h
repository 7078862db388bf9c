#pragma once
#include <atomic>
#include <cassert>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/core/CompletionQueue.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class Component;

// A result made off the main thread: running, then finished (with a value), failed (with the
// error text) or cancelled. It changes state only on the main thread, in the drain of frame step 4,
// so a routine that co_awaits it resumes in that same step, right after. It is cancelled when its
// owner component is destroyed, deactivated or disabled, or when the run ends; a cancelled result
// delivers nothing, and the producer sees the cancel flag.
enum class AsyncStatus { Running, Finished, Failed, Cancelled };

// The producer's view of a result's cancellation; thread-safe. A job polls it to stop early.
class CancelToken {
public:
    CancelToken() = default;
    explicit CancelToken(std::shared_ptr<const std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    // True once nobody wants the result any more (never for an empty token).
    bool cancelled() const { return flag_ && flag_->load(std::memory_order_acquire); }

private:
    std::shared_ptr<const std::atomic<bool>> flag_;
};

// State shared by a result's handles and the running game's list of running results. Every
// member is main-thread only except `cancel`, which producers read.
struct AsyncCore {
    virtual ~AsyncCore() = default;
    AsyncStatus status = AsyncStatus::Running;
    std::string error;
    Ref<Component> owner;
    bool hasOwner = false;
    std::function<void()> onDone;
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);

    // True when the owner no longer wants the result: destroyed, deactivated or disabled.
    bool OwnerGone() const;
    // A running result ends as cancelled: the flag goes up and the callback is dropped uncalled.
    void Cancel();
    // Whether a delivery may land now: the result still runs and its owner still wants it
    // (a result whose owner has gone is cancelled here).
    bool MayDeliver();
    // Ends a running result as finished or failed and calls the callback.
    void End(AsyncStatus how, std::string errorText);
};

template <class T> struct AsyncState : AsyncCore {
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    std::optional<Value> value;
};

// A handle to a result; copies share it. Main thread only. An empty handle reads as cancelled.
// A routine can `co_await` it: it resumes once the result is no longer running, and the await
// gives the handle back (`auto r = co_await work.Run(this, job); if (r.finished()) ...`).
template <class T> class Async {
public:
    using Value = typename AsyncState<T>::Value;

    Async() = default;
    explicit Async(std::shared_ptr<AsyncState<T>> s) : state_(std::move(s)) {}

    AsyncStatus status() const { return state_ ? state_->status : AsyncStatus::Cancelled; }
    bool running() const { return status() == AsyncStatus::Running; }
    bool finished() const { return status() == AsyncStatus::Finished; }
    bool failed() const { return status() == AsyncStatus::Failed; }
    bool cancelled() const { return status() == AsyncStatus::Cancelled; }
    // The value of a finished result.
    const Value& value() const {
        assert(finished() && "value() of a result that has not finished");
        return *state_->value;
    }
    // Moves the value out of a finished result.
    Value TakeValue() {
        assert(finished() && "TakeValue() of a result that has not finished");
        return std::move(*state_->value);
    }
    // What went wrong with a failed result (the text of what the job threw); empty otherwise.
    std::string error() const { return state_ ? state_->error : std::string(); }
    // Calls `fn` once in the main-thread drain when the result finishes or fails, never when it is
    // cancelled or its owner has gone; at once if that has already happened.
    Async& OnDone(std::function<void(Async&)> fn) {
        if (!state_ || state_->status == AsyncStatus::Cancelled) return *this;
        std::weak_ptr<AsyncState<T>> weak = state_;
        auto call = [weak, fn = std::move(fn)] {
            if (auto s = weak.lock()) {
                Async self(s);
                fn(self);
            }
        };
        if (running())
            state_->onDone = std::move(call);
        else
            call();
        return *this;
    }
    // Gives up on the result: it is cancelled, the producer sees the flag, nothing is delivered.
    void Cancel() {
        if (state_) state_->Cancel();
    }

    bool await_ready() const { return !running(); }
    void await_suspend(Routine::Handle h) const {
        std::shared_ptr<AsyncCore> s = state_;
        h.promise().ready = [s] { return s->status != AsyncStatus::Running; };
    }
    Async await_resume() const { return *this; }

private:
    std::shared_ptr<AsyncState<T>> state_;
};

// The producer's side of a result, for code that makes results on its own threads: Finish or
// Fail from any thread posts the outcome to the main thread, where it lands in the next drain
// (unless the result was cancelled meanwhile). Copies share the result; only the first outcome counts.
template <class T> class AsyncPromise {
public:
    using Value = typename AsyncState<T>::Value;

    AsyncPromise() = default;
    AsyncPromise(const std::shared_ptr<AsyncState<T>>& s, std::shared_ptr<CompletionQueue> queue)
        : state_(s), cancel_(s->cancel), queue_(std::move(queue)) {}

    // True once nobody wants the result any more; thread-safe.
    bool cancelled() const { return !cancel_ || cancel_->load(std::memory_order_acquire); }
    // The cancel flag, for the code doing the work; thread-safe.
    CancelToken token() const { return CancelToken(cancel_); }
    // Delivers the value; thread-safe.
    void Finish(Value value = Value{}) const {
        auto box = std::make_shared<Value>(std::move(value));
        Post([box](AsyncState<T>& s) {
            if (!s.MayDeliver()) return;
            s.value = std::move(*box);
            s.End(AsyncStatus::Finished, {});
        });
    }
    // Ends the result as failed with `error`; thread-safe.
    void Fail(std::string error) const {
        Post([error = std::move(error)](AsyncState<T>& s) {
            if (s.MayDeliver()) s.End(AsyncStatus::Failed, error);
        });
    }

private:
    template <class F> void Post(F land) const {
        if (!queue_ || cancelled()) return;
        // Only a weak reference travels: the main thread alone decides when the state goes.
        queue_->Post([weak = state_, land = std::move(land)] {
            if (auto s = weak.lock()) land(*s);
        });
    }

    std::weak_ptr<AsyncState<T>> state_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::shared_ptr<CompletionQueue> queue_;
};
