#pragma once
#include <vector>

#include "frame/Singleton.h"

// A screen's back action.
class IBackable {
public:
    virtual ~IBackable() = default;
    virtual void OnBack() = 0;
};

// Turns the back key into the screen's back action, polled every frame. Whatever covers the screen
// (the setting tutorial, cross-promotion views, popups) is an overlay and takes the key first; what
// reaches this manager goes to the last back action pushed.
class BackKeyManager : public Singleton<BackKeyManager> {
public:
    void Awake() override { AwakeAsPersistent(); }
    void Update() override;
    // Empties the back stack (each interactive screen does this when it starts).
    void InitBackKeyMgr();
    // Pushes a back action; `back` must be a component, and the stack forgets it once it is destroyed.
    void PushStack(IBackable* back);
    // The number of back actions waiting whose components still live.
    size_t StackCount() const;

private:
    struct Entry {
        Ref<Component> owner;
        IBackable* back;
    };
    std::vector<Entry> backStack_;
};
