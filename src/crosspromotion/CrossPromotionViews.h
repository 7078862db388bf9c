#pragma once

class Object;
class Runtime;

namespace NewCrossPromotion {

class CrossIntersitial;
class CrossVideo;
class BannerVideo;

// The two full-screen presenters of the stage select, on a canvas of their own above the popups
// (below the first-start setting tutorial). Each shown one is an entry of the back-key stack: the
// back key closes a shown picture, then a shown video. Both start hidden; the canvas goes with the
// screen that built it.
struct CrossViews {
    CrossIntersitial* inter = nullptr;
    CrossVideo* video = nullptr;
};
CrossViews BuildCrossViews(Runtime& rt);

// The result view's small video with the app's name, built under `parent`, hidden.
BannerVideo* BuildBannerVideo(Runtime& rt, Object* parent);

// The views' draw order and the video's back order: above popups, below the setting tutorial.
inline constexpr int kCrossViewsOrder = 500;
// The picture's back order: drawn over the video, it closes first.
inline constexpr int kCrossPictureBackOrder = kCrossViewsOrder + 1;

} // namespace NewCrossPromotion
