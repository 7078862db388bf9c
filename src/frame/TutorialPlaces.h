#pragma once
#include "base/CountryType.h"
#include "base/StageLevel.h"
#include "frame/GameUtil.h"

// Where the tutorials of each content language start, as the content gives them.
class TutorialPlaces {
public:
    virtual ~TutorialPlaces() = default;
    // The tutorial that starts at a level of a content language; AllClear where none does.
    virtual TutorialStep TutorialAt(CountryType ct, StageLevel sl) = 0;
};
