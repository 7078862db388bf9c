/*
 * Finds font sizes by measuring text in screen pixels, because the pixels in a canvas unit depend
 * on the screen. OneLineSize does the search, ShrinkThenWrap writes its result into the text, and
 * ShareOneLineSize runs both over a group in two passes.
 */
#include "frame/TextFit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace TextFit {
namespace {
// The drawn size rounds to whole pixels: keep a little to spare.
constexpr float kSpare = 1.03f;

// Screen pixels per canvas unit where the text is drawn: its root canvas's scale for this screen,
// known before any frame has laid the canvas out.
float PixelsPerUnit(const Text& t) {
    const Object* o = t.object();
    while (o->parent())
        o = o->parent();
    const auto* scaler = o->GetComponent<CanvasScaler>();
    const Device& device = t.runtime().device;
    // Without a scaler or a known screen width, one unit counts as one pixel.
    if (!scaler || device.screenWidth <= 0) return 1;
    return scaler->ScaleFor({float(device.screenWidth), float(device.screenHeight)});
}
} // namespace

float OneLineSize(const Text& t, float maxSize, float minSize) {
    TextRenderer* measure = t.runtime().text;
    const float box = t.rect().Size().x;
    if (!measure || box <= 0) return 0;
    if (t.text.empty()) return maxSize;
    const float scale = PixelsPerUnit(t);
    TextStyle st;
    st.font = t.font;
    st.pixelsPerUnit = scale;
    st.richText = t.richText;
    st.wrap = false;
    st.lineSpacing = t.lineSpacing;
    for (float size = std::floor(maxSize); size >= minSize; size -= 1) {
        st.pixelSize = std::max(1, int(std::lround(size * scale)));
        // Box and text are compared in pixels: a 100-unit box at scale 2 holds 200, so a measured
        // 194 passes (199.8 with the spare) and 195 does not.
        if (measure->Measure(t.text, st).x * kSpare <= box * scale) return size;
    }
    return 0;
}

float OneLineWidth(const Text& t) {
    TextRenderer* measure = t.runtime().text;
    if (!measure || t.text.empty()) return 0;
    const float scale = PixelsPerUnit(t);
    TextStyle st;
    st.font = t.font;
    st.richText = t.richText;
    st.wrap = false;
    st.pixelsPerUnit = scale;
    st.pixelSize = std::max(1, int(std::lround(t.fontSize * scale)));
    return measure->Measure(t.text, st).x / scale;
}

void ShrinkThenWrap(Text& t, float maxSize, float minSize, float wrapMinSize) {
    const float size = OneLineSize(t, maxSize, minSize);
    if (size > 0) {
        t.fontSize = size;
        t.wrap = false;
        t.bestFit = false;
        return;
    }
    // No size fitted, or nothing could be measured: the text wraps from minSize, and best fit may
    // go down to wrapMinSize.
    t.fontSize = minSize;
    t.wrap = true;
    t.bestFit = true;
    t.minSize = wrapMinSize;
}

float ShareOneLineSize(const std::vector<Text*>& texts, float maxSize, float shareFloor, float minSize,
                       float wrapMinSize) {
    float shared = maxSize;
    for (Text* t : texts)
        if (t) {
            const float size = OneLineSize(*t, maxSize, minSize);
            // A text below the floor, or one returning 0 for no fit, must not drag the others
            // down, so shareFloor has to be above 0. With a maximum of 40, a floor of 30 and sizes
            // 36, 33 and 25, the shared size is 33 and the third text shrinks to 25 alone.
            if (size >= shareFloor) shared = std::min(shared, size);
        }
    for (Text* t : texts)
        if (t) ShrinkThenWrap(*t, shared, minSize, wrapMinSize);
    return shared;
}

} // namespace TextFit
