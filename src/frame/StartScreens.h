#pragma once

class Resources;

// Registers the screen templates of the start-up (Splash, Loading) and the plain first version of
// the level selection (SelectLevel).
void RegisterStartScreens(Resources& resources);
