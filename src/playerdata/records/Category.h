#pragma once
#include <map>
#include <string>
#include <vector>

#include "base/CountryType.h"

// One category of the word collection: its catalogue name and its words (all of them in the catalogue,
// the ones found so far in the player's collection).
struct Category {
    std::string name;
    std::vector<std::string> elementList;

    // Equal field by field.
    bool operator==(const Category&) const = default;
};

// The player's collection: per content language, one Category per catalogue category, catalogue order.
using CollectionDic = std::map<CountryType, std::vector<Category>>;
