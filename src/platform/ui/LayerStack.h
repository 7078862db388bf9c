#pragma once
#include <functional>
#include <limits>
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

// The back-key stack: the overlays above the current screen (the video card, the review dialog),
// each a root object with a canvas, and the entries drawn where they stand (the screen's popups and
// tutorials, the cross-promotion views, at the bottom the screen's own back action). Pushes and pops
// of overlays asked for during a frame take effect at its end, like screen loads, so nothing changes
// under a walk of the tree. The top entry is the one of the highest sort order pushed last; an
// overlay of it draws last, so the pointer reaches it first, and it hears the back key before
// anything below it.
class LayerStack {
public:
    // Sort order of a screen's own back action: below every overlay, so it hears only what they leave.
    static constexpr int kScreenOrder = std::numeric_limits<int>::min();

    explicit LayerStack(Runtime& rt) : runtime_(rt) {}

    // Shows `root` (a root object; a canvas is added when it has none) as an overlay at the end of
    // this frame. Pushing an overlay that is up already brings it to the top of its order.
    void Push(Object* root, LayerOptions options = {});
    // Hides `root` and takes it off the stack at the end of this frame.
    void Pop(Object* root);
    // Hands the back key to `root` at once, by `options.sortOrder` and `options.onBack`, leaving its
    // drawing alone: no canvas, no dimming, no move, no show or hide. Each push is an entry of its
    // own (a popup shown twice takes two closes).
    void PushInPlace(Object* root, LayerOptions options);
    // Takes the topmost in-place entry of `root` off the stack at once; nothing when it has none.
    void PopInPlace(Object* root);
    // The entries in force, bottom first (a destroyed one leaves on its own).
    std::vector<Object*> Layers() const;
    // The top entry, or nullptr.
    Object* Top() const;
    // The top entry above the screens' own back actions (what covers the screen), or nullptr.
    Object* TopOverlay() const;
    // Offers the back key to the entries, top first: the top one takes it (closing itself unless
    // it has a handler); one whose handler declines passes it down. True when one took it.
    bool HandleBack();
    // Applies the pushes and pops of the frame (the runtime calls this at the end of each frame).
    void EndOfFrame();

private:
    struct Entry {
        Ref<Object> root;
        LayerOptions options;
        uint64_t pushed = 0;
        bool inPlace = false;
    };
    struct Change {
        Ref<Object> root;
        std::optional<LayerOptions> push; // nothing: a pop
    };
    void Apply(Object* root, LayerOptions options);
    // Files an entry by its order, after the ones of its order pushed before it.
    void Insert(Entry entry);
    // Takes the overlay (not in-place) entry of `root` off.
    void EraseOverlay(Object* root);
    void Prune();

    Runtime& runtime_;
    std::vector<Entry> layers_; // sorted bottom first
    std::vector<Change> pending_;
    uint64_t pushes_ = 0;
};
