#pragma once
#include "platform/core/Component.h"

// Marks the children of its object as the items of a long list, each drawn near its own rectangle
// (its children included): an item out of view (off the screen or outside the masks above) is left
// out of the frame's layout as a whole, so it costs neither drawing nor hit tests, which could not
// reach it there anyway.
class ListCulling : public Component {};
