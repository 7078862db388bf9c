#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Runtime;
class Object;

// How an overlay sits above the screen.
struct LayerOptions {
    // Draw order among the overlays; the screen's own canvases sort at 0, so any positive order is above it.
    int sortOrder = 100;
    // When set, a full-screen layer of this colour lies under the overlay and takes every pointer
    // event meant for what is below.
    std::optional<Color> dim;
    // The back key while this overlay is the top one: true when it took the key. Left empty, the
    // back key closes the overlay.
    std::function<bool()> onBack;
};

// The overlays above the current screen (popups, tutorials, cross-promotion views, the video card,
// the review dialog), each a root object with a canvas. Pushes and pops asked for during a frame take
// effect at its end, like screen loads, so nothing changes under a walk of the tree. The top overlay
// is the one of the highest sort order pushed last; it draws last, so the pointer reaches it first,
// and it hears the back key before anything below it.
class LayerStack {
public:
    explicit LayerStack(Runtime& rt) : runtime_(rt) {}

    // Shows `root` (a root object; a canvas is added when it has none) as an overlay at the end of
    // this frame. Pushing an overlay that is up already brings it to the top of its order.
    void Push(Object* root, LayerOptions options = {});
    // Hides `root` and takes it off the stack at the end of this frame.
    void Pop(Object* root);
    // The overlays in force, bottom first (a destroyed overlay leaves on its own).
    std::vector<Object*> Layers() const;
    // The top overlay, or nullptr.
    Object* Top() const;
    // Offers the back key to the overlays, top first: the top one takes it (closing itself unless
    // it has a handler); one whose handler declines passes it down. True when one took it.
    bool HandleBack();
    // Applies the pushes and pops of the frame (the runtime calls this at the end of each frame).
    void EndOfFrame();

private:
    struct Entry {
        Ref<Object> root;
        LayerOptions options;
        uint64_t pushed = 0;
    };
    struct Change {
        Ref<Object> root;
        std::optional<LayerOptions> push; // nothing: a pop
    };
    void Apply(Object* root, LayerOptions options);
    void Prune();

    Runtime& runtime_;
    std::vector<Entry> layers_; // sorted bottom first
    std::vector<Change> pending_;
    uint64_t pushes_ = 0;
};
