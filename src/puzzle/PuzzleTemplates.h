#pragma once
#include <string>
#include <vector>

#include "base/CountryType.h"

class Animator;
class Resources;

// The templates of the letter grid: one letter block per content language. The in-game screen hands their
// names to its SolvingArea.
namespace PuzzleTemplates {
// "ExampleBlock_English", "ExampleBlock_Korean", … : the letter block of a content language.
std::string LetterBlockName(CountryType ct);
// The five letter blocks in CountryType order (index = value - 1), as SolvingArea wants them.
std::vector<std::string> LetterBlockNames();

// Gives the hint button's animator its "Rotate10" nudge.
void AddHintButtonClips(Animator& animator);
// Gives the reset button's animator its hop, driven by the bool "isJumping": the child `part` (a
// path from the button, e.g. its icon, anchored at the button's centre) hops and swells.
void AddResetButtonClips(Animator& animator, const std::string& part);
} // namespace PuzzleTemplates

// Registers the letter blocks, the hint popup "HintPopup" and the in-game collection effect
// "CollectEffect".
void RegisterPuzzleTemplates(Resources& resources);
