#pragma once
#include <memory>
#include <string>
#include <vector>

class Runtime;
class Object;

// A background screen load. It finishes loading after a few frames; the new screen replaces the
// current one only once loading has finished and `allowActivation` is true.
struct ScreenLoad {
    std::string screen;
    bool allowActivation = true;
    float progress = 0;  // 0 … 0.9 while loading, 1 once active
    bool isDone = false; // the new screen is active
    int framesLeft = 2;
};

// Loads screens by name. Exactly one screen is loaded at a time; loading one destroys every object
// of the previous screen except the persistent ones. Requests made during a frame are applied at
// the end of that frame, never while the tree is being walked.
class ScreenManager {
public:
    explicit ScreenManager(Runtime& rt) : runtime_(rt) {}

    // Replaces the current screen with `name` at the end of this frame.
    void LoadScreen(const std::string& name);
    // Starts loading `name` in the background; activation waits for allowActivation.
    std::shared_ptr<ScreenLoad> LoadScreenAsync(const std::string& name);
    // Name of the loaded screen ("" before the first).
    const std::string& currentScreen() const { return current_; }
    // Every screen loaded so far, in order (for tests and diagnostics).
    const std::vector<std::string>& history() const { return history_; }
    // Frames a background load takes before it counts as loaded.
    int asyncLoadFrames = 2;

    // Runs at the end of each frame: advances background loads and applies a pending load.
    void EndOfFrame();
    // Applies a load now (the host's first screen, before the first frame).
    void Activate(const std::string& name);

private:
    Runtime& runtime_;
    std::string current_;
    std::string pending_;
    std::shared_ptr<ScreenLoad> async_;
    std::vector<std::string> history_;
};
