#pragma once

class Object;
class Runtime;

namespace NewCrossPromotion {

class CrossIntersitial;
class CrossVideo;
class BannerVideo;

// The two full-screen presenters of the stage select, on an overlay of their own above the popups
// (below the first-start setting tutorial): the back key closes a shown picture, else a shown video,
// and passes on otherwise. Both start hidden; the overlay goes with the screen that built it.
struct CrossViews {
    CrossIntersitial* inter = nullptr;
    CrossVideo* video = nullptr;
};
CrossViews BuildCrossViews(Runtime& rt);

// The result view's small video with the app's name, built under `parent`, hidden.
BannerVideo* BuildBannerVideo(Runtime& rt, Object* parent);

// The overlay's draw order: above popups, below the setting tutorial's back handling.
inline constexpr int kCrossViewsOrder = 500;

} // namespace NewCrossPromotion
