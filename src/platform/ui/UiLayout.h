#pragma once
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/ui/Graphic.h"

class Runtime;
class Shadow;

// The interface as laid out now: every active graphic of the active trees in draw order (root
// canvases by sorting order, then each tree depth first in sibling order) with its rectangle,
// the alpha and clip in force and whether the pointer can hit it. Hit-testing and drawing read
// the same list. The list holds plain pointers into the scene, so it is good only until the
// scene next changes: callers build it, use it and let it go within one step of the frame.
class UiLayout {
public:
    struct Item {
        Graphic* graphic;
        DrawContext ctx;      // alpha and clip in force for this graphic
        Rect rect;            // the graphic's rectangle in output pixels (y down)
        bool hittable;        // a raycast target, not under a group that lets the pointer through
        Shadow* shadow;       // an enabled shadow on the same object, or nullptr
        Rect HitRect() const; // the rectangle the pointer hits: clipped by the masks above
    };

    explicit UiLayout(Runtime& rt) : runtime_(rt) {}
    UiLayout(const UiLayout&) = delete;
    UiLayout& operator=(const UiLayout&) = delete;

    // Fits the root canvases to an output of `screen` pixels (their scalers may have changed since).
    void FitRootCanvases(Vec2 screen);
    // Fits the root canvases to an output of `screen` pixels and lists the graphics as they stand.
    const std::vector<Item>& Build(Vec2 screen);
    // The list of the last Build (same rules: good until the scene changes).
    const std::vector<Item>& items() const { return items_; }
    // Whether a graphic drawn in `rect` (output pixels) may show any pixel inside `view`, allowing for
    // what reaches past a rectangle: shadows, rotation, overflowing text.
    static bool MayShowIn(const Rect& rect, const Rect& view);
    // The output size the interface is laid out for: the renderer's, else the device's screen.
    Vec2 ScreenSize() const;

    // Off, every read of a transform recomputes it up to the root and the event system rebuilds
    // the list for every hit test: the cost without caching, kept for the frame benchmark.
    bool cache = true;

private:
    struct Walk;
    // What a component means to the layout.
    enum class Kind : unsigned char { Other, Graphic, Group, Mask, Shadow, List };
    // The kind of `c`, looked up by its type once per type.
    Kind KindOf(const Component& c);
    Runtime& runtime_;
    std::vector<Item> items_;
    std::unordered_map<const std::type_info*, Kind> kinds_;
};
