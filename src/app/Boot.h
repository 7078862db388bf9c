#pragma once

class Runtime;

// Registers every screen and template of the game and loads the first screen.
void BootGame(Runtime& runtime);
