#pragma once
#include "base/StageLevel.h"

// Where the player stands: the challenging level (the stored furthest level) of the content language.
class ChallengingLevel {
public:
    virtual ~ChallengingLevel() = default;
    // The challenging level of the current content language.
    virtual StageLevel LastStageLevel() = 0;
};
