#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/BackgroundWork.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Routine.h"
#include "platform/core/ScreenManager.h"
#include "platform/core/ServiceRegistry.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"

class Renderer;
class TweenManager;
class EventSystem;
class LayerStack;
class UiLayout;
class FontLibrary;
class Graphic;
class SpriteCache;
class TextRenderer;

// The running game: the scene, the clock, input, device facts and the per-frame machinery.
// One runtime is current at a time (the one constructed last and not yet destroyed); its services
// live here, so a test can start, stop and start the game again.
//
// A frame: (1) the host fills `input`; (2) the event system sends pointer events, and the top
// overlay takes the back key if it wants it; (3) Start and Update of every active component in
// creation order; (4) background results land (`work`), then routines resume; (5) tweens and
// animators advance and delayed calls fire; (6) render; then pending destroys, overlay pushes and
// pops, and screen loads. With prepareScreens, a new screen's first frame may end without step 6;
// the frames after it then only prepare and draw that picture, until it is drawn.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The current runtime; it must exist.
    static Runtime& Current();
    // The current runtime or nullptr.
    static Runtime* TryCurrent();

    // The run's services (sound, texts, …); declared first so that it outlives everything that uses it.
    ServiceRegistry services;
    Time time;
    Random random;
    Input input;
    Device device;
    // Work off the main thread and its results; drained in step 4, before routines resume. Shut
    // down first when the run ends, so no job outlives it.
    BackgroundWork work;
    Resources resources{*this};
    ScreenManager screens{*this};
    std::unique_ptr<TweenManager> tweens;
    std::unique_ptr<EventSystem> events;
    // The back-key stack: the overlays above the current screen, and at its bottom the screen's own
    // back action.
    std::unique_ptr<LayerStack> layers;
    // The interface as laid out, for hit tests and drawing.
    std::unique_ptr<UiLayout> layout;
    Renderer* renderer = nullptr;   // owned by the host; nullptr renders nothing
    FontLibrary* fonts = nullptr;   // owned by the host
    SpriteCache* sprites = nullptr; // owned by the host
    TextRenderer* text = nullptr;   // owned by the host
    // Set by Quit(); the host ends the run after the frame.
    bool quitRequested = false;
    // The process's exit status once the run has ended.
    int exitCode = 0;
    // Asks the host to end the app (the back key on the first play screen) with an exit status.
    void Quit(int code = 0) {
        quitRequested = true;
        exitCode = code;
    }
    // Input a script plays as if it came from the device (the autoplayer): one frame's pointer
    // reports and keys, added after the host's own at the start of a frame, one batch per frame.
    struct ScriptedFrame {
        std::vector<PointerSample> samples;
        bool back = false;
    };
    void QueueScriptedFrame(ScriptedFrame frame) { script_.push_back(std::move(frame)); }
    // True when every scripted frame has been played.
    bool ScriptDone() const { return script_.empty(); }
    // Draw in step 6 of every frame (the headless host draws only when a picture is asked for).
    bool renderEachFrame = true;
    // Where frames are shown as they are drawn: a new screen's first picture waits, with the game
    // held, until the texts and sprites it draws are made, so that it comes whole rather than piece
    // by piece; meanwhile the last picture stays up. A frame waits for them until it has lasted
    // `prepareFrameMs`, and after `prepareMaxFrames` frames the picture is drawn as it is.
    bool prepareScreens = false;
    double prepareFrameMs = 6;
    int prepareMaxFrames = 12;
    // Whether the last frame drew a picture (the host presents only those).
    bool frameDrawn() const { return frameDrawn_; }
    // True until the host's own start-up splash has finished.
    bool platformSplashShowing = false;

    // Creates an object under `parent`, or as a root of the current screen.
    Object* CreateObject(std::string name, Object* parent = nullptr);
    // Destroys the object and its subtree at the end of the frame (OnDisable / OnDestroy now).
    void Destroy(Object* obj);
    // Destroys one component at the end of the frame.
    void Destroy(Component* c);
    // Keeps a root object (and its subtree) alive across screen loads.
    void KeepAcrossScreens(Object* obj);
    // Destroys every root that is not persistent (a screen change).
    void DestroyScreenObjects();

    // The first active object with this name, or a path "A/B/C" from a root, over all roots.
    Object* FindObject(std::string_view nameOrPath) const;
    // The first component of type T on any root tree (active objects only unless asked).
    template <class T> T* FindComponent(bool includeInactive = false) const {
        for (auto& r : roots_) {
            if (r->IsDestroying()) continue;
            if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

    // Runs one frame of `dt` seconds (steps 2 to 6 and the end of the frame).
    void Frame(float dt);
    // Step 6 alone: draws the active tree into the renderer (nothing without one).
    void Render();
    // Tells every active component that the app lost or regained the focus.
    void ApplicationFocus(bool hasFocus);
    // Tells every active component that the app is quitting.
    void ApplicationQuit();

    // Routine machinery used by Component.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(const RoutineHandle& h);
    void StopRoutinesOf(const Component* owner);
    // Calls `fn` after `delay` seconds; with an owner, only while the owner lives and is active.
    void DelayedCall(float delay, std::function<void()> fn, Component* owner = nullptr);
    // Number of routines still running (for tests).
    size_t RunningRoutineCount() const;

    // Template building: components added while a build is open wake up when it closes.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // Objects that follow frame step 5 (animators, particles): called after the tweens.
    void AddLateTicker(Component* c, std::function<void(float)> tick);

private:
    friend class Object;
    friend class Component;
    struct RoutineEntry {
        Routine::Handle handle;
        Ref<Component> owner;
        const Component* ownerKey;
        std::shared_ptr<RoutineState> state;
        bool running = false;
        bool killed = false;
    };
    struct Delayed {
        double due;
        std::function<void()> fn;
        Ref<Component> owner;
        bool hasOwner;
    };
    struct LateTicker {
        Ref<Component> owner;
        std::function<void(float)> tick;
    };

    void Register(Component* c);
    void Wake(Component* c);
    void ResumeRoutines();
    void FireDelayedCalls();
    void UpdateComponents();
    void MarkDestroying(Object* obj);
    void CollectDestroyed();
    // Asks for the rasters the current tree draws and waits for them until the frame begun at
    // `frameStart` has lasted prepareFrameMs; true once all are made.
    bool Prepared(std::chrono::steady_clock::time_point frameStart);
    // One frame of a new screen's first picture: prepared, then drawn once it is (or once it has
    // waited prepareMaxFrames), else held.
    void HoldOrDraw(std::chrono::steady_clock::time_point frameStart);
    static void KillEntry(RoutineEntry& e);

    std::deque<ScriptedFrame> script_;
    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Component*> components_; // creation order; nullptr once gone
    // The same less those known to have no Update of their own (a long list holds thousands).
    std::vector<Component*> updating_;
    std::vector<Component*> pendingWake_;
    std::vector<Object*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<Delayed> delayed_;
    std::vector<LateTicker> lateTickers_;
    uint64_t nextOrder_ = 1;
    // Counts objects switched on or off or moved: what an update pass knows of the tree goes stale.
    uint64_t activityChanges_ = 0;
    int buildDepth_ = 0;
    int screenId_ = 1;
    int drawnScreenId_ = 0; // the screen whose first frame has run
    int heldFrames_ = 0;    // frames the current screen's first picture has been held so far
    bool frameDrawn_ = false;
    Runtime* previous_ = nullptr;

    friend class ScreenManager;
};
