#pragma once
#include <string>
#include <vector>

#include "platform/storage/SaveFacility.h"
#include "playerdata/records/Category.h"
#include "playerdata/records/PlayerPrefsEnv.h"
#include "playerdata/records/SaveWatch.h"

// The word collection in "collection.txt", one tag per language holding its categories lined up with the
// language's catalogue. Every change is written at once and handed to the cloud.
class CollectionStore {
public:
    inline static const std::string kFile = "collection.txt";

    // Writes through `save`, with `watch` after every write; language, catalogue and cloud from `env`.
    CollectionStore(SaveFacility& save, SaveWatch& watch, const PlayerPrefsEnv& env);

    // The save tag of a language's collection list.
    static std::string Tag(CountryType ct);
    // Every language's catalogue categories (those of `env`) with no words.
    static CollectionDic Defaults(const PlayerPrefsEnv& env);

    // The live collection.
    CollectionDic& Collection() { return collection; }
    // The current language's collected categories (an empty list, kept out of the collection, when no
    // language is chosen).
    std::vector<Category>& GetCollecting();
    // True when a category of the current language already holds exactly `word`.
    bool IsAlreadyWord(const std::string& word);
    // Appends `newWord` to its catalogue category and saves (saved even when not found).
    bool SetCollecting(const std::string& newWord);
    // The index of the category `word` has just completed, or 99.
    int GetCollectingDoneIdx(const std::string& word);

    // Makes `dic` the live collection (lined up with the catalogue when it comes from elsewhere), writes
    // every non-empty language list, hands the cloud a copy, flushes the preferences; false when the
    // file could not be written.
    bool Save(const CollectionDic& dic);
    // Reads the live collection from the file, lined up with the catalogue; true when a default was used
    // or a list changed. A list that does not read is kept aside and gets the default.
    bool Load();
    // Makes a migrated collection the live one, lined up, and writes every non-empty list (the migration
    // flushes and checks the save once it is done); false when the file could not be written.
    bool Import(CollectionDic dic);
    // Lines every language's list up with its catalogue (see CollectionAlign); true when one changed.
    bool Align(CollectionDic& dic) const;

private:
    void ToCloud() const;

    SaveFacility& save;
    SaveWatch& watch;
    const PlayerPrefsEnv& env;
    CollectionDic collection;
    std::vector<Category> noCollection;
};
