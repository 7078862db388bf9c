/*
 * Pages a horizontal strip: a press stops a glide, a release or wheel step picks a page, and
 * Update moves the content there over snapTime. InitSnapScrollView must run once the pages exist,
 * as it derives the waypoints and travel from their count. Positions are compared as currVal, from
 * 0 at the first page to 1 at the last, which both drags and moves by code keep current.
 */
#include "gameui/SnapScrollView.h"

#include <algorithm>
#include <cmath>

#include "frame/EasingUtil.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/ScrollRect.h"

namespace {
constexpr float kDotSpacing = 40;
// A release this close to the current page (share of one page) stays on it.
constexpr float kStayShare = 0.06f;
} // namespace

void SnapScrollView::Awake() {
    if (!scrollRect) scrollRect = object()->GetComponent<ScrollRect>();
    if (scrollRect) {
        Ref<SnapScrollView> self(this);
        scrollRect->onValueChanged.AddListener([self](Vec2 v) {
            if (self) self->OnValueChanged(v);
        });
    }
}

int SnapScrollView::PageCount() const { return contentRoot ? int(contentRoot->childCount()) : 0; }

void SnapScrollView::InitSnapScrollView(int startIdx, ISnapListen* iListener) {
    const int n = PageCount();
    // Four pages of 560 give a travel of 1680 and waypoints 0, 1/3, 2/3 and 1. A single page gives
    // 0, hence the tests for contentMaxX > 0 before dividing.
    contentMaxX = contentSpace * float(n - 1);
    wayPoints.clear();
    for (int i = 0; i < n; ++i)
        wayPoints.push_back(n > 1 ? float(i) / float(n - 1) : 0.f);
    for (auto& d : dots)
        if (d) runtime().Destroy(d->object());
    dots.clear();
    if (dotsRoot && !dotTemplate.empty())
        for (int i = 0; i < n; ++i) {
            Object* o = runtime().resources.Instantiate(dotTemplate, dotsRoot.get());
            if (!o) break;
            o->rect().localScale = {1, 1, 1};
            // Centres the row on its parent: four dots sit at -60, -20, 20 and 60.
            o->rect().anchoredPosition = {kDotSpacing * float(i) - (0.5f * float(n) - 0.5f) * kDotSpacing, 0};
            Image* img = o->GetComponent<Image>();
            if (img) img->color = commonDotColor;
            // Added even when null, so a dot's index stays equal to its page's.
            dots.push_back(img);
        }
    // Kept as a component Ref so that a destroyed listener reads as null; a listener that is not a
    // component is never told anything.
    listener_ = dynamic_cast<Component*>(iListener);
    SetPageForIndex(startIdx);
}

// The listener is not told of a jump, only of glides.
void SnapScrollView::SetPageForIndex(int idx) {
    if (idx < 0 || idx >= int(wayPoints.size())) {
        Log::Error("page is invalid!");
        return;
    }
    isLerping = false;
    if (contentRoot) {
        Vec2 p = contentRoot->rect().anchoredPosition;
        SetContentPosition({-contentMaxX * wayPoints[size_t(idx)], p.y});
    }
    currIdx = nextIdx = idx;
    ColorDots(idx);
}

void SnapScrollView::OnPressedDown() {
    if (!isLerping) return;
    isLerping = false;
    // The page the glide was heading for becomes the current one, so the next release measures its
    // drag from there.
    currIdx = nextIdx;
}

void SnapScrollView::OnPressedUp() {
    const int n = int(wayPoints.size());
    if (n == 0 || !contentRoot) return;
    int target = currIdx;
    const float d = std::abs(wayPoints[size_t(currIdx)] - currVal);
    // contentSpace / contentMaxX is one page in normalised units. With four pages the threshold is
    // 0.333 * 0.06 = 0.02.
    const float threshold = contentMaxX > 0 ? contentSpace / contentMaxX * kStayShare : 0;
    // Leaving out the current page lets a short drag turn it: from page 1 (0.333), a release at
    // 0.40 is 0.267 from page 2 and 0.4 from page 0, so page 2 is chosen.
    if (n > 1 && d >= threshold) {
        // The nearest page other than the current one; on a tie the lower index.
        target = -1;
        float best = 0;
        for (int i = 0; i < n; ++i) {
            if (i == currIdx) continue;
            float dist = std::abs(wayPoints[size_t(i)] - currVal);
            if (target < 0 || dist < best) target = i, best = dist;
        }
    }
    GlideTo(target);
}

void SnapScrollView::GlideTo(int target) {
    nextIdx = target;
    currVal = wayPoints[size_t(target)];
    ColorDots(nextIdx);
    // Told before the content moves, and also when a small drag glides back to the same page.
    if (ISnapListen* l = Listener()) l->OnListen(nextIdx);
    contentStartVec = contentRoot->rect().anchoredPosition;
    contentEndVec = {-contentMaxX * currVal, contentStartVec.y};
    lerpCurrTime = 0;
    isLerping = true;
}

void SnapScrollView::OnValueChanged(Vec2 val) { currVal = val.x; }

void SnapScrollView::Update() {
    if (!isLerping) return;
    lerpCurrTime += runtime().time.deltaTime;
    // The last step lands exactly on the page, and a snapTime of 0 ends here before the division
    // below.
    if (lerpCurrTime >= snapTime) {
        SetContentPosition(contentEndVec);
        isLerping = false;
        currIdx = nextIdx;
        return;
    }
    SetContentPosition(EasingUtil::EaseVector2(EasingUtil::smoothstep, contentStartVec, contentEndVec,
                                               lerpCurrTime / snapTime));
}

bool SnapScrollView::OnPointerDown(PointerEvent&) {
    OnPressedDown();
    return true;
}

bool SnapScrollView::OnPointerUp(PointerEvent&) {
    OnPressedUp();
    return true;
}

bool SnapScrollView::OnScroll(PointerEvent& e) {
    if (runtime().input.pointerHeld || wayPoints.empty() || !contentRoot) return true;
    const int pages = wheel_.Feed(WheelPager::Forward(e.scrollDelta), e.scrollSmooth, runtime().time.time);
    // Counted from nextIdx, so steps during a glide add up: a second notch on the way to page 1
    // leads to page 2. At either end the target stays the same and nothing is reported.
    const int target = std::clamp(nextIdx + pages, 0, int(wayPoints.size()) - 1);
    if (target != nextIdx) GlideTo(target);
    return true;
}

// Moving the content by code reports its place the way a drag does, so a release during or after a
// glide measures from where the pages really are.
void SnapScrollView::SetContentPosition(Vec2 p) {
    if (!contentRoot) return;
    contentRoot->rect().anchoredPosition = p;
    if (contentMaxX > 0) currVal = -p.x / contentMaxX;
}

void SnapScrollView::ColorDots(int highlighted) {
    for (size_t i = 0; i < dots.size(); ++i)
        if (dots[i]) dots[i]->color = int(i) == highlighted ? highlightDotColor : commonDotColor;
}

ISnapListen* SnapScrollView::Listener() const { return dynamic_cast<ISnapListen*>(listener_.get()); }
