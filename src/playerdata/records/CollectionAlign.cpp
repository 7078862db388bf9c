/*
 * Matches a player's stored words to the catalogue by category name. Aligned rebuilds the list in
 * catalogue order, and CompletedIndex tells whether a word's category is now full. Both work on
 * plain lists and leave their inputs unchanged.
 */
#include "playerdata/records/CollectionAlign.h"

#include <algorithm>
#include <map>

namespace {
bool Holds(const std::vector<std::string>& words, const std::string& w) {
    return std::find(words.begin(), words.end(), w) != words.end();
}
} // namespace

std::vector<Category> CollectionAlign::Aligned(const std::vector<Category>& stored,
                                               const std::vector<Category>& catalogue) {
    std::vector<Category> out;
    std::map<std::string, size_t> at; // category name -> index in out
    // Finds or appends the entry for a name, so stored categories with the same name are merged.
    // The reference holds only until the next new entry, because push_back may move `out`.
    auto slot = [&](const std::string& name) -> Category& {
        auto it = at.find(name);
        if (it != at.end()) return out[it->second];
        at.emplace(name, out.size());
        out.push_back(Category{name, {}});
        return out.back();
    };
    auto add = [](Category& c, const std::string& w) {
        if (!Holds(c.elementList, w)) c.elementList.push_back(w);
    };
    // Catalogue names take their slots first; this fixes their indices before any stored extras
    // are appended.
    for (const Category& c : catalogue)
        slot(c.name);
    for (const Category& c : stored) {
        Category& into = slot(c.name);
        for (const std::string& w : c.elementList)
            add(into, w);
    }
    // A word kept under an old name ("Colors" for "Colours") still counts where the catalogue puts it;
    // otherwise it reads as collected and its category could never be completed.
    for (const Category& c : stored)
        for (const std::string& w : c.elementList)
            for (const Category& cat : catalogue)
                if (Holds(cat.elementList, w)) {
                    // The slot exists already from the catalogue pass. The word also stays under
                    // its old name.
                    add(out[at[cat.name]], w);
                    break;
                }
    return out;
}

int CollectionAlign::CompletedIndex(const std::vector<Category>& stored,
                                    const std::vector<Category>& catalogue, const std::string& word) {
    for (size_t i = 0; i < catalogue.size(); ++i) {
        // Only the first catalogue category holding the word is judged. With catalogue words [x,
        // y], stored [x, y] gives its index and stored [y] gives -1.
        if (!Holds(catalogue[i].elementList, word)) continue;
        auto it = std::find_if(stored.begin(), stored.end(),
                               [&](const Category& c) { return c.name == catalogue[i].name; });
        if (it == stored.end()) return -1;
        for (const std::string& w : catalogue[i].elementList)
            if (!Holds(it->elementList, w)) return -1;
        return static_cast<int>(i);
    }
    return -1;
}
