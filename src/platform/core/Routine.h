#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

// Timed routines as C++20 coroutines. A routine is a member function returning Routine that
// co_awaits NextFrame{}, WaitForSeconds{s}, WaitUntil{fn}, WaitWhile{fn}, a tween's completion,
// a background result (Async<T>) or another routine's handle. Routines run on the main thread in
// step 4 of the frame and belong to a component (Component::StartRoutine); they end with their owner.
class Routine {
public:
    struct promise_type {
        std::function<bool()> ready; // the wait the routine is suspended on; empty = resume now
        bool finished = false;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { finished = true; }
        void unhandled_exception() {
            error = std::current_exception();
            finished = true;
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

// Shared state of a started routine, seen by its handles.
struct RoutineState {
    bool done = false;
};

// Refers to a started routine: stop it through its owner, or co_await it to wait for its end.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    // True once the routine has ended, was stopped, or never existed.
    bool IsDone() const { return !state_ || state_->done; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    bool await_ready() const { return IsDone(); }
    void await_suspend(Routine::Handle h) const {
        auto s = state_;
        h.promise().ready = [s] { return !s || s->done; };
    }
    void await_resume() const {}

private:
    std::shared_ptr<RoutineState> state_;
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Resumes in the first frame at least `seconds` of game time after the wait began.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}
};

// Resumes in the first frame in which `condition` returns true (checked from the next frame on).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) { h.promise().ready = std::move(condition); }
    void await_resume() const {}
};

// Resumes in the first frame in which `condition` returns false (checked from the next frame on).
struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().ready = [c = std::move(condition)] { return !c(); };
    }
    void await_resume() const {}
};
