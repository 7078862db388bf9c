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

// What the full-screen video and the result view's video share: the picture the frames go to,
// the player, the group that is their visibility and the app's name.
class VideoPresenter : public Component {
public:
    Ref<RawImage> _rawImage;
    Ref<CanvasGroup> _group;
    Ref<Text> appNameText;
    std::unique_ptr<VideoPlayer> _videoPlayer; // made by the builder from the run's players

    // Moves the video on by the frame's time.
    void Update() override {
        if (_videoPlayer) _videoPlayer->Advance(runtime().time.deltaTime);
    }
    // Shows (alpha 1, takes touches) or hides (alpha 0, lets them through).
    void SetCanavsGroup(bool isActive);

protected:
    explicit VideoPresenter(float waitForSeconds) : _waitForSeconds(waitForSeconds) {}
    // Hides, hands the video file to the player to prepare and shows the name.
    void BindVideo(const CrossString& videoPath, const CrossString& appName);
    // Shows at once if the player is prepared; with `wait`, otherwise checks again every
    // `_waitForSeconds` (logging each time) and shows once it is, or gives up once the player
    // failed (or there is none).
    Routine ShowWhenPrepared(bool wait);
    // Makes the group visible and plays the player's frames into the picture.
    virtual void Show();

private:
    float _waitForSeconds;
};

} // namespace NewCrossPromotion
