#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/WheelPager.h"

class Image;
class Object;
class ScrollRect;

// Hears which page a paged view settled on.
class ISnapListen {
public:
    virtual ~ISnapListen() = default;
    // Told the page index a drag has settled on, at the release.
    virtual void OnListen(int idx) = 0;
};

// A paged view on a horizontal scroll area: the pages are the children of `contentRoot`, laid out
// `contentSpace` apart from its left edge; a release glides to the nearest page (or the next one
// past a small threshold), a wheel's notch or a touchpad's swipe to the next or previous page
// (down or right for the next), and a row of dots shows the page in view.
class SnapScrollView : public Component {
public:
    float snapTime = 0.3f;    // seconds of a glide
    float contentSpace = 560; // page width; the viewport is exactly one page wide
    Ref<Object> contentRoot;  // its children are the pages
    std::string dotTemplate;  // template name of one dot (an image)
    Ref<Object> dotsRoot;     // the dots' parent
    Color highlightDotColor = Color::White();
    Color commonDotColor{0.8f, 0.8f, 0.8f, 1};
    std::vector<float> wayPoints; // normalised position of each page
    std::vector<Ref<Image>> dots;
    bool isLerping = false;
    float currVal = 0; // the scroll area's normalised x
    int currIdx = 0, nextIdx = 0;
    float contentMaxX = 0;
    Vec2 contentStartVec{}, contentEndVec{};
    float lerpCurrTime = 0;
    Ref<ScrollRect> scrollRect; // reports drags to OnValueChanged

    // Makes the waypoints and one dot per page, remembers the listener (a component, or none),
    // then shows page `startIdx`.
    void InitSnapScrollView(int startIdx, ISnapListen* iListener);
    // Jumps to a page at once; an index past the last page logs "page is invalid!" and keeps the view.
    void SetPageForIndex(int idx);
    // A press ends a running glide where it is.
    void OnPressedDown();
    // A release picks the target page, recolours the dots, tells the listener and glides there.
    void OnPressedUp();
    // The scroll area moved: remembers its normalised x.
    void OnValueChanged(Vec2 val);
    // Number of pages (children of the content root).
    int PageCount() const;

    void Awake() override;
    void Update() override;
    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent& e) override;
    bool OnScroll(PointerEvent& e) override;

private:
    // Recolours the dots, tells the listener and glides to page `target`.
    void GlideTo(int target);
    WheelPager wheel_;
    void SetContentPosition(Vec2 p);
    void ColorDots(int highlighted);
    ISnapListen* Listener() const;
    Ref<Component> listener_;
};
