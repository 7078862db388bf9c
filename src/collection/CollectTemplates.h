#pragma once
#include <string>
#include <vector>

#include "base/CountryType.h"

class Resources;

// The word collection's templates: the list "CollectPopup" (with its own detail over it), a row
// "CollectCell", the detail "CollectDetailPopup", and a collected word "CollectWord".
void RegisterCollectTemplates(Resources& resources);

namespace CollectTemplates {
// The emblem of each category of a content language's catalogue, in catalogue order: the coloured
// sprite, or the grey one. The catalogues differ between languages, so each has its own list.
std::vector<std::string> CategoryIcons(CountryType ct, bool gray);
} // namespace CollectTemplates
