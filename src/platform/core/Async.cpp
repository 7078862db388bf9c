/*
 * Settles a result on the main thread: a delivery passes MayDeliver and then End, while Cancel is
 * the other way out of Running.
 */
#include "platform/core/Async.h"

#include "platform/core/Component.h"

bool AsyncCore::OwnerGone() const {
    if (!hasOwner) return false;
    Component* c = owner.get();
    return !c || !c->isActiveAndEnabled();
}

void AsyncCore::Cancel() {
    if (status != AsyncStatus::Running) return;
    status = AsyncStatus::Cancelled;
    cancel->store(true, std::memory_order_release);
    onDone = nullptr; // dropped uncalled
}

bool AsyncCore::MayDeliver() {
    if (status != AsyncStatus::Running) return false;
    if (OwnerGone()) {
        Cancel();
        return false;
    }
    return true;
}

void AsyncCore::End(AsyncStatus how, std::string errorText) {
    status = how;
    error = std::move(errorText);
    // The callback leaves onDone before it runs, so its captures do not stay behind in the state.
    auto fn = std::move(onDone);
    onDone = nullptr;
    if (fn) fn();
}
