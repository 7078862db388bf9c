#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Image;
class CanvasScaler;
struct ScreenLoad;

// The loading screen: loads the screen the flow puts behind it in the background and keeps the logo
// up for at least `minDelay` seconds before that screen may replace it.
class Loading : public Component {
public:
    float minDelay = 1.2f;
    Ref<Image> bgImage;
    Ref<Image> logoImg;
    std::vector<std::string> splash;
    std::shared_ptr<ScreenLoad> asyncOp;
    Ref<CanvasScaler> scaler;

    void Start() override;

private:
    Routine StartLoad();
};
