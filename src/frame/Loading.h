#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

class Image;
class CanvasScaler;
struct AsyncOperation;

// The loading screen: loads `nextScene` in the background and keeps the logo up for at least
// `minDelay` seconds before the next screen may replace it.
class Loading : public Component {
public:
    float minDelay = 1.2f;
    Image* bgImage = nullptr;
    Image* logoImg = nullptr;
    std::vector<std::string> splash;
    std::shared_ptr<AsyncOperation> asyncOp;
    CanvasScaler* scaler = nullptr;

    void Start() override;

private:
    Routine StartLoad();
};
