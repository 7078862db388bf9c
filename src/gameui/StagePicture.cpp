/*
 * Wraps any stage index, negative ones included, into a picture path numbered 1 to 12.
 */
#include "gameui/StagePicture.h"

std::string StageCircleSprite(int stageIdx) {
    const int n = ((stageIdx % kStagePictures) + kStagePictures) % kStagePictures;
    return "art/stage_circles/StageCircle" + std::to_string(n + 1) + ".svg";
}
