/*
 * Runs queued jobs on threads that Submit starts as work builds up. One mutex guards the queue,
 * the thread list, the busy count and the stop flag; Loop lets go of it while it sleeps and while
 * a job runs. Stop sets the flag and wakes the waiting threads, and Shutdown then joins the
 * workers.
 */
#include "platform/core/WorkerPool.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>

WorkerPool::WorkerPool(unsigned threads, Priority priority)
    : size_(std::max(threads, 1u)), priority_(priority) {}

WorkerPool::~WorkerPool() { Shutdown(); }

void WorkerPool::StartAll() {
    std::lock_guard lock(mutex_);
    while (!stopping_ && threads_.size() < size_)
        threads_.emplace_back([this] { Loop(); });
}

bool WorkerPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            // With a size of 2 and one busy thread, a new job makes 1 + 1 > 1 and starts the
            // second thread.
            jobs_.push_back(std::move(job));
            // One more thread while there is more work than hands, up to the size.
            if (threads_.size() < size_ && jobs_.size() + busy_ > threads_.size())
                threads_.emplace_back([this] { Loop(); });
            wake_.notify_one();
            return true;
        }
    }
    job = nullptr; // dropped outside the lock
    return false;
}

void WorkerPool::Loop() {
    // Linux gives each thread a nice value of its own: a background worker yields to the frame.
    if (priority_ == Priority::Background) setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        // Counted under the same lock as the pop, or WaitIdle could see an empty queue and no busy
        // worker while this job is in hand.
        ++busy_;
        lock.unlock();
        job();
        job = nullptr; // its captures go before the pool can read as idle
        lock.lock();
        --busy_;
        if (busy_ == 0 && jobs_.empty()) idle_.notify_all();
    }
}

void WorkerPool::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return busy_ == 0 && (jobs_.empty() || stopping_); });
}

void WorkerPool::Stop() {
    // Declared outside the lock's block, so the dropped jobs and their captures are destroyed once
    // the mutex is free.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    idle_.notify_all();
}

void WorkerPool::Shutdown() {
    Stop();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        assert(std::none_of(threads_.begin(), threads_.end(),
                            [](auto& t) { return t.get_id() == std::this_thread::get_id(); }) &&
               "a job cannot shut its own pool down");
        // Joined from a local list without the lock, which the workers need to leave Loop; a
        // second call finds none left to join.
        threads.swap(threads_);
    }
    for (auto& t : threads)
        t.join();
}

size_t WorkerPool::startedThreads() const {
    std::lock_guard lock(mutex_);
    return threads_.size();
}
