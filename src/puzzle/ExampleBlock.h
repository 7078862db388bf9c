#pragma once
#include "puzzle/TextBlock.h"

// One letter block of the grid (placeholder until the letter blocks land).
class ExampleBlock : public TextBlock {};
