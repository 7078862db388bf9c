#include "platform/core/BackgroundWork.h"

#include <algorithm>
#include <cassert>

unsigned BackgroundWork::DefaultThreads() {
    unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
}

BackgroundWork::BackgroundWork(unsigned threads) : pool_(threads) {}

BackgroundWork::~BackgroundWork() { Shutdown(); }

void BackgroundWork::AssertMainThread() const {
    assert(std::this_thread::get_id() == mainThread_ &&
           "results are made and landed on the main thread; post from other threads through completions()");
}

void BackgroundWork::Drain() {
    AssertMainThread();
    queue_->Drain();
    // Owners that went without their results landing: cancel now, so their jobs can stop early.
    for (size_t i = 0; i < running_.size(); ++i)
        if (running_[i]->status == AsyncStatus::Running && running_[i]->OwnerGone()) running_[i]->Cancel();
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](auto& r) { return r->status != AsyncStatus::Running; }),
                   running_.end());
}

void BackgroundWork::Shutdown() {
    AssertMainThread();
    if (shutDown_) return;
    shutDown_ = true;
    // The queue closes and the pool stops taking jobs before the flags go up: a worker freed by a
    // cancelled job must not start a queued one, and what running jobs post on their way out is refused.
    queue_->Close();
    pool_.Stop();
    for (auto& r : running_)
        r->Cancel();
    running_.clear();
    pool_.Shutdown();
}

size_t BackgroundWork::RunningCount() const {
    return std::count_if(running_.begin(), running_.end(),
                         [](auto& r) { return r->status == AsyncStatus::Running; });
}
