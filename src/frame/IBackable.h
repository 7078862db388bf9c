#pragma once

class Component;

// A screen's back action.
class IBackable {
public:
    virtual ~IBackable() = default;
    virtual void OnBack() = 0;
};

// Puts `back`, the action of `screen` (a component on the screen's root), at the bottom of the
// back-key stack: it hears the key only when nothing above takes it, and once (the action leaves
// the screen). The entry goes with the screen's root; a destroyed component's action is never called.
void PushScreenBack(Component& screen, IBackable& back);
