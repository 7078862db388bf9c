#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few worker threads and a queue of jobs, run in the order queued. The threads start with the
// first job, so a run that never works in the background never starts one. Jobs must not throw
// (BackgroundWork wraps them) and must not touch the scene: they only compute.
class WorkerPool {
public:
    // How urgent the pool's work is next to the main thread's.
    enum class Priority { Normal, Background };
    // A pool of `threads` workers (at least one).
    explicit WorkerPool(unsigned threads, Priority priority = Priority::Normal);
    // Shuts down (see Shutdown).
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Starts every thread now, for a pool whose first jobs must not wait for threads to start.
    void StartAll();
    // Queues a job; thread-safe. Returns false once shut down (the job is dropped).
    bool Submit(std::function<void()> job);
    // Blocks until no job is queued or running.
    void WaitIdle();
    // Starts no job from now on and drops the queued ones; running jobs go on. Thread-safe.
    void Stop();
    // Stops, waits for the running jobs to return and joins the threads. Never call it from a job.
    // Safe to call twice.
    void Shutdown();
    // Number of threads started so far.
    size_t startedThreads() const;

private:
    void Loop();

    const unsigned size_;
    const Priority priority_;
    mutable std::mutex mutex_;
    std::condition_variable wake_; // a job was queued, or the pool is stopping
    std::condition_variable idle_; // the last job in hand has returned
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    unsigned busy_ = 0;
    bool stopping_ = false;
};
