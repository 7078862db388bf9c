#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

// Work handed back to the main thread. Any thread posts; the running game drains the queue once
// per frame (step 4, right before routines resume) and runs what was posted, in posting order.
// Threads that produce results on their own (the worker pool, HTTP, cloud, video) keep a
// shared_ptr to the queue, so a post after the run has ended is safe: it is refused.
class CompletionQueue {
public:
    // Queues `fn` for the next drain; thread-safe. Returns false once closed (`fn` is dropped).
    bool Post(std::function<void()> fn);
    // Main thread: runs everything posted before the call. Posts made meanwhile wait for the next drain.
    size_t Drain();
    // Refuses posts from now on and drops what is queued (the run is ending); thread-safe.
    void Close();
    // True once closed.
    bool closed() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    bool closed_ = false;
};
