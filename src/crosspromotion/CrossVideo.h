#pragma once
#include <memory>

#include "crosspromotion/CrossModels.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/services/VideoPlayer.h"

class CanvasGroup;
class Image;
class RawImage;
class Text;

namespace NewCrossPromotion {

// The full-screen video of a promoted app with its name, a pulsing play button and a close
// button. Its visibility is its canvas group.
class CrossVideo : public Component {
public:
    Ref<RawImage> _rawImage;
    Ref<Image> _closeImage;
    Ref<Image> _playButtonImage;
    Ref<CanvasGroup> _group;
    Ref<Text> appNameText;
    std::unique_ptr<VideoPlayer> _videoPlayer; // made by the builder from the run's players

    // Moves the video on by the frame's time.
    void Update() override {
        if (_videoPlayer) _videoPlayer->Advance(runtime().time.deltaTime);
    }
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
    // Shows (alpha 1, takes touches) or hides (alpha 0, lets them through).
    void SetCanavsGroup(bool isActive);
    const std::shared_ptr<VideoModel>& model() const { return _model; }

private:
    void Show();
    std::shared_ptr<VideoModel> _model;
    float _waitForSeconds = 0.1f;
};

} // namespace NewCrossPromotion
