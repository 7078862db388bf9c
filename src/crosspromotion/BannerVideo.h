#pragma once
#include <memory>

#include "crosspromotion/CrossModels.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/services/VideoPlayer.h"

class CanvasGroup;
class RawImage;
class Text;

namespace NewCrossPromotion {

// The small video of a promoted app on the result view, with its name; no close button.
class BannerVideo : public Component {
public:
    Ref<RawImage> _rawImage;
    Ref<CanvasGroup> _group;
    Ref<Text> appNameText;
    std::unique_ptr<VideoPlayer> _videoPlayer;

    // Moves the video on by the frame's time.
    void Update() override {
        if (_videoPlayer) _videoPlayer->Advance(runtime().time.deltaTime);
    }
    bool IsCanShow() const { return _model && _model->IsDownDone(); }
    // Hides, takes the model, prepares its video and starts it at once if asked.
    void BindResources(std::shared_ptr<BannerVideoModel> bannerVideoModel, bool videoShowNow);
    // Hides, then shows and plays: at once when prepared, or (isShowNow) after waiting for it.
    Routine PlayVideo(bool isShowNow);
    // Opens the store page of the bound app.
    void OnPressedBannerVideo();
    // Hides and pauses.
    void HideAndPauseVideo();
    // Shows (alpha 1, takes touches) or hides.
    void SetCanavsGroup(bool isActive);
    const std::shared_ptr<BannerVideoModel>& model() const { return _model; }

private:
    void Show();
    std::shared_ptr<BannerVideoModel> _model;
    float _waitForSeconds = 1.f;
};

} // namespace NewCrossPromotion
