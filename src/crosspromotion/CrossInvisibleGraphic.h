#pragma once
#include "platform/ui/Graphic.h"

namespace NewCrossPromotion {

// A press area that draws nothing but still takes touches (raycasts hit its rectangle).
class CrossInvisibleGraphic : public Graphic {
public:
    void Draw(DrawContext&) override {}
};

} // namespace NewCrossPromotion
