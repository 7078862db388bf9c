#pragma once
#include "gameui/BasePopup.h"
#include "platform/core/Math.h"

class Image;

// A popup whose title band takes the current stage's background colour at every show (the
// stage select screen changes the stage in view between shows).
class ThemedPopup : public BasePopup {
public:
    Ref<Image> titleImg;

    void ShowPopup() override;

protected:
    void SetColorByTheme();
    // The band's colour: the stage's background colour.
    virtual Color BandColor() const;
};
