#pragma once
#include <memory>

#include "crosspromotion/VideoPresenter.h"

class Image;

namespace NewCrossPromotion {

// The full-screen video of a promoted app with its name, a pulsing play button and a close
// button. Its visibility is its canvas group.
class CrossVideo : public VideoPresenter {
public:
    Ref<Image> _closeImage;
    Ref<Image> _playButtonImage;

    CrossVideo() : VideoPresenter(0.1f) {}
    bool IsCanShow() const { return _model && _model->IsDownDone(); }
    // Hides, takes the model, prepares its video and starts it at once if asked.
    void BindResources(std::shared_ptr<VideoModel> videoModel, bool videoShowNow);
    // Shows and plays the video: at once when prepared, or (isShowNow) after waiting for it.
    Routine PlayVideo(bool isShowNow);
    // True while shown (the group's alpha above 0).
    bool IsActive() const;
    // Opens the store page of the bound app.
    void OnPressedCrossVideo();
    // Stops the pulse, pauses and hides.
    void OnPressedCloseButton();
    const std::shared_ptr<VideoModel>& model() const { return _model; }

private:
    void Show() override;
    std::shared_ptr<VideoModel> _model;
};

} // namespace NewCrossPromotion
