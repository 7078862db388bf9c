#pragma once
#include <memory>

#include "crosspromotion/CrossModels.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Image;
class RawImage;
class Text;

namespace NewCrossPromotion {

// The full-screen picture of a promoted app with its name, a pulsing play button and a close
// button. Its visibility is its object's activity.
class CrossIntersitial : public Component {
public:
    Ref<Image> _closeImage;
    Ref<RawImage> _contentImage;
    Ref<Object> _playButtonTrs;
    Ref<Text> appNameText;
    Ref<Image> playButtonImage;

    // True when a complete model is bound.
    bool IsCanShow() const { return _interModel && _interModel->IsDownDone(); }
    // Takes a complete model (an incomplete one is ignored) and shows it at once if asked.
    void BindResources(std::shared_ptr<InterModel> curInterModel, bool showImmediately);
    // Activates the picture and starts the pulse; nothing without a complete model.
    void ShowIntersitial();
    // Opens the store page of the bound app.
    void OnPressedInter();
    // Stops the pulse and hides the picture.
    void OnPressedCloseButton();
    const std::shared_ptr<InterModel>& model() const { return _interModel; }

private:
    std::shared_ptr<InterModel> _interModel;
};

} // namespace NewCrossPromotion
