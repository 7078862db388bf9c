#pragma once
#include <stack>

#include "frame/Singleton.h"

// A screen's back action.
class IBackable {
public:
    virtual ~IBackable() = default;
    virtual void OnBack() = 0;
};

// Turns the back key into the right action, polled every frame: first whatever covers the screen
// (setting tutorial, cross-promotion views, popups), else the screen's own back action.
class BackKeyManager : public Singleton<BackKeyManager> {
public:
    std::stack<IBackable*> backStack;

    void Awake() override { AwakeAsPersistent(); }
    void Update() override;
    // Empties the back stack (each interactive screen does this when it starts).
    void InitBackKeyMgr();
    // Pushes a back action.
    void PushStack(IBackable* back);
};
