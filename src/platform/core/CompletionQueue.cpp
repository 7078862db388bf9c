#include "platform/core/CompletionQueue.h"

#include <utility>

bool CompletionQueue::Post(std::function<void()> fn) {
    {
        std::lock_guard lock(mutex_);
        if (!closed_) {
            queue_.push_back(std::move(fn));
            return true;
        }
    }
    // Dropped outside the lock: its captures may be anything.
    fn = nullptr;
    return false;
}

size_t CompletionQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    // Unlocked while they run: a completion may post again (that waits for the next frame).
    for (auto& fn : batch)
        fn();
    return batch.size();
}

void CompletionQueue::Close() {
    std::vector<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(queue_);
}

bool CompletionQueue::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}
