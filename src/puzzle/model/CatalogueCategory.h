#pragma once
#include <string>
#include <vector>

// One category of a word catalogue: its name and its words, in catalogue order.
struct CatalogueCategory {
    // The name, exactly as written after the "*".
    std::string categoryName;
    // The words, upper-cased.
    std::vector<std::string> words;
};
