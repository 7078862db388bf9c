#pragma once
#include <optional>
#include <vector>

#include "platform/core/Math.h"

class Runtime;
class SolvingArea;

// The strokes that clear the level laid out on `grid`: for each answer, in the grid's answer order,
// the screen pixels (y up) of the blocks of its path in the solver's solution, first letter first.
// Nothing when the blocks left cannot be cleared.
std::optional<std::vector<std::vector<Vec2>>> SolutionStrokes(const SolvingArea& grid);

// Makes the run play by itself: from the start-up to the challenging level, then `levels` levels
// in a row through the real gestures (each answer traced on the solver's path, next pressed on
// each result), then the run quits with status 0; status 1, with a line on stderr, when a level
// cannot be cleared. `paced` plays at a speed a person can follow (in a window); otherwise as
// fast as the gestures allow.
void StartAutoplay(Runtime& rt, int levels, bool paced);
