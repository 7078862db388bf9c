#pragma once

class Resources;

// Registers the stage selection screen ("SelectStage") and its circle template ("StageCircle").
void RegisterSelectStageScreen(Resources& resources);
