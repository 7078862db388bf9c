/*
 * Keeps a stack of back actions and runs the newest one whose component still lives, at most one
 * per frame.
 */
#include "frame/BackKeyManager.h"

#include <cassert>

void BackKeyManager::InitBackKeyMgr() { backStack_.clear(); }

void BackKeyManager::PushStack(IBackable* back) {
    // The Ref needs a Component to notice destruction; in builds without asserts, anything else is
    // dropped.
    auto* owner = dynamic_cast<Component*>(back);
    assert(owner && "a back action must be a component");
    if (owner) backStack_.push_back({owner, back});
}

size_t BackKeyManager::StackCount() const {
    size_t n = 0;
    for (const Entry& e : backStack_)
        n += e.owner ? 1 : 0;
    return n;
}

void BackKeyManager::Update() {
    if (!runtime().input.backKeyDown) return;
    // Actions of components that went with their screen are skipped, never called.
    while (!backStack_.empty()) {
        Entry top = backStack_.back();
        // Popped before the call, so OnBack may push or clear safely.
        backStack_.pop_back();
        if (top.owner) {
            top.back->OnBack();
            return;
        }
    }
}
