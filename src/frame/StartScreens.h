#pragma once

class Resources;

// Registers the screen templates of the start-up (Splash, Loading) and the plain first versions
// of the three play screens (SelectStage, SelectLevel, InGame).
void RegisterStartScreens(Resources& resources);
