#pragma once
#include <memory>

#include "crosspromotion/VideoPresenter.h"

namespace NewCrossPromotion {

// The small video of a promoted app on the result view, with its name; no close button.
class BannerVideo : public VideoPresenter {
public:
    BannerVideo() : VideoPresenter(1.f) {}
    bool IsCanShow() const { return _model && _model->IsDownDone(); }
    // Hides, takes the model, prepares its video and starts it at once if asked.
    void BindResources(std::shared_ptr<BannerVideoModel> bannerVideoModel, bool videoShowNow);
    // Hides, then shows and plays: at once when prepared, or (isShowNow) after waiting for it.
    Routine PlayVideo(bool isShowNow);
    // Opens the store page of the bound app.
    void OnPressedBannerVideo();
    // Hides and pauses.
    void HideAndPauseVideo();
    const std::shared_ptr<BannerVideoModel>& model() const { return _model; }

private:
    std::shared_ptr<BannerVideoModel> _model;
};

} // namespace NewCrossPromotion
