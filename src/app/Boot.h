#pragma once

class Runtime;

// Registers every screen and template of the game and loads the first screen.
void BootGame(Runtime& runtime);

// The end of a run: data the disk refused gets one more write; when it still does not reach the
// disk, stderr says so and the exit status becomes non-zero. Returns the exit status.
int FinishRun(Runtime& runtime);
