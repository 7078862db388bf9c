#pragma once
#include <string>
#include <vector>

#include "playerdata/records/Category.h"

// Lines a stored collection list up with its catalogue, so that index i names the same category in both.
namespace CollectionAlign {
// The stored words regrouped by category name in catalogue order, one entry per catalogue category;
// stored categories the catalogue lacks follow in their stored order with their words. A stored word
// the catalogue places in another category is credited there too. No stored word is dropped.
std::vector<Category> Aligned(const std::vector<Category>& stored, const std::vector<Category>& catalogue);

// The catalogue index of the category `word` completes: the first catalogue category holding `word`
// when every one of its catalogue words is in the stored category of that name; -1 otherwise. Words the
// catalogue lacks do not count.
int CompletedIndex(const std::vector<Category>& stored, const std::vector<Category>& catalogue,
                   const std::string& word);
} // namespace CollectionAlign
