#pragma once

class Runtime;
union SDL_Event;

// Tells the game when the player leaves the window and comes back (focus, minimising, and the
// background and foreground events of the phone ports), once per change.
class FocusTracker {
public:
    // Follows one of SDL's events; a change of focus goes to `rt`.
    void Update(Runtime& rt, const SDL_Event& ev);
    // True while the window has the player's focus and is not minimised.
    bool hasFocus() const { return hasFocus_; }

private:
    // Tells `rt` of a change of focus only.
    void Set(Runtime& rt, bool hasFocus);
    bool hasFocus_ = true;
};
