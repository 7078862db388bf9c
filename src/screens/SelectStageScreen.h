#pragma once
#include <string>

class Resources;

// Registers the stage selection screen ("SelectStage") and its circle template ("StageCircle").
void RegisterSelectStageScreen(Resources& resources);

namespace SelectStageScreen {
// The round picture of a stage (index from 0).
std::string StageCircleSprite(int stageIdx);
} // namespace SelectStageScreen
