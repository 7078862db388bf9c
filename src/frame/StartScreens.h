#pragma once

class Resources;

// Registers the screen templates of the start-up (Splash, Loading).
void RegisterStartScreens(Resources& resources);
