#pragma once
#include <memory>

#include "crosspromotion/CrossModels.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class RawImage;

namespace NewCrossPromotion {

// A banner that slides in from the left with a hopping app icon; the game places none, a host
// that wants one builds it and sets the manager's banner callback.
class CrossBanner : public Component {
public:
    Ref<RawImage> _bannerBg;
    Ref<RawImage> _appIcon;

    bool IsCanShow() const { return _model && _model->IsDownDone(); }
    // Takes the model and shows its pictures at their own pixel sizes.
    void BindResources(std::shared_ptr<BannerModel> model);
    // Activates the banner at its laid-out place with the icon at rest.
    void SetPrePosition();
    // Slides in from x -960 over 0.4 s, then starts the icon's hops.
    Routine ShowBanner();
    // Hops the icon every 6 s (up 110 in 0.3 s, down with a bounce in 0.7 s, 5 s rest) while enabled.
    Routine PlayAppIconAni();
    // Opens the store page of the bound app.
    void OnPressedCrossBanner();

private:
    std::shared_ptr<BannerModel> _model;
    bool _rectKnown = false;
    RoutineHandle _iconAni;
    Vec2 _oriAnchoredPos{};
};

} // namespace NewCrossPromotion
