#pragma once
#include "platform/core/Component.h"

// The developer's F key, in a run started with --debug only: asks the cloud question over the
// current screen, as a cloud change does.
class CloudQuestionKey : public Component {
public:
    void Update() override;
};
