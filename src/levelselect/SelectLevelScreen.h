#pragma once

class Resources;

// Registers the level select screen ("SelectLevel": backdrop, the "Canvas" the tower goes under and
// the top bar with back, stage title and coins), the tower of every stage ("Stages/Stage1_new" …
// "Stages/Stage12_new"), the level button "LevelButton" and the level label "LevelLabel".
void RegisterSelectLevelScreen(Resources& resources);

// How many stage towers are registered: every stage the shipped stage maps define.
inline constexpr int kStageTowerCount = 12;
