#pragma once
#include <string>

// How many stage pictures there are; stages past the last start over from the first.
inline constexpr int kStagePictures = 12;

// The round picture of a stage (index from 0): the stage select shows it on the stage's circle,
// the stage-clear popup on the stage just unlocked.
std::string StageCircleSprite(int stageIdx);
