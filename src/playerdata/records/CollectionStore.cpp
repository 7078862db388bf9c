/*
 * Holds the live word collection and moves it between memory, the save file and the cloud. Lists
 * coming from the file, a migration or another caller are lined up with the catalogue on entry, so
 * later lookups can rely on matching categories. Each write stages one value per language and then
 * commits them together. SetCollecting changes the live list in place and saves through the same
 * path.
 */
#include "playerdata/records/CollectionStore.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "playerdata/records/CollectionAlign.h"
#include "playerdata/records/RecordJson.h"
#include "playerdata/records/UnusableValue.h"

namespace {
constexpr int kNoneIdx = 99;

// The catalogue category holding `word`, first in catalogue order; empty when none does.
std::string FindCategory(const std::vector<Category>& catalogue, const std::string& word) {
    for (const Category& c : catalogue)
        for (const std::string& w : c.elementList)
            if (w == word) return c.name;
    return {};
}
} // namespace

CollectionStore::CollectionStore(SaveFacility& save, SaveWatch& watch, const PlayerPrefsEnv& env)
    : save(save), watch(watch), env(env) {}

std::string CollectionStore::Tag(CountryType ct) { return std::string(CountryTypeName(ct)) + "category"; }

CollectionDic CollectionStore::Defaults(const PlayerPrefsEnv& env) {
    CollectionDic dic;
    for (CountryType ct : kContentLanguages) {
        std::vector<Category> list;
        for (const Category& c : env.CatalogueOf(ct))
            list.push_back(Category{c.name, {}});
        dic[ct] = std::move(list);
    }
    return dic;
}

std::vector<Category>& CollectionStore::GetCollecting() {
    auto it = collection.find(env.Current());
    if (it != collection.end()) return it->second;
    noCollection.clear();
    return noCollection;
}

bool CollectionStore::IsAlreadyWord(const std::string& word) {
    for (const Category& c : GetCollecting())
        for (const std::string& w : c.elementList)
            if (w == word) return true;
    return false;
}

bool CollectionStore::SetCollecting(const std::string& newWord) {
    std::string name = FindCategory(env.CatalogueOf(env.Current()), newWord);
    if (!name.empty()) {
        auto& list = GetCollecting();
        auto find = [&] {
            return std::find_if(list.begin(), list.end(), [&](const Category& c) { return c.name == name; });
        };
        auto it = find();
        if (it == list.end() && &list != &noCollection) {
            // A list that lost step with the catalogue gets every category back before the word goes in.
            Align(collection);
            // Align assigns into the same vector, so `list` stays valid but the old iterator does
            // not, and the search has to run again.
            it = find();
        }
        // The word is appended even if the category already holds it; IsAlreadyWord is the test to
        // make beforehand.
        if (it != list.end()) it->elementList.push_back(newWord);
    }
    return Save(collection);
}

int CollectionStore::GetCollectingDoneIdx(const std::string& word) {
    int idx = CollectionAlign::CompletedIndex(GetCollecting(), env.CatalogueOf(env.Current()), word);
    // CompletedIndex says -1 for "not complete"; callers of this class get 99 instead.
    return idx < 0 ? kNoneIdx : idx;
}

bool CollectionStore::Align(CollectionDic& dic) const {
    bool changed = false;
    for (auto& [ct, list] : dic) {
        if (!IsContentLanguage(ct) || !env.catalogue) continue;
        std::vector<Category> aligned = CollectionAlign::Aligned(list, env.catalogue(ct));
        // Comparing first means an unchanged list is neither logged nor counted, and Load's result
        // depends on that.
        if (aligned == list) continue;
        Log::Info(std::string("[QZ] collection of ") + CountryTypeName(ct) + " lined up with the catalogue");
        list = std::move(aligned);
        changed = true;
    }
    return changed;
}

void CollectionStore::ToCloud() const { env.ToCloud("Collection", RecordJson::CollectionToJson(collection)); }

bool CollectionStore::Save(const CollectionDic& dic) {
    // The address tells an outside collection from the live one. SetCollecting passes the live
    // one, which needs no copy and no new alignment.
    if (&dic != &collection) {
        collection = dic;
        // A collection from elsewhere (the cloud, a backup) may come from another catalogue.
        Align(collection);
    }
    // Staging has to come before the commit, which then covers all languages at once. Empty lists
    // are not staged.
    for (auto& [ct, list] : collection)
        if (!list.empty() && IsContentLanguage(ct)) save.StageValue(kFile + "?tag=" + Tag(ct), list);
    bool ok = save.Commit(kFile);
    // The cloud copy and the flush follow even when the commit failed; `ok` reports only the file.
    ToCloud();
    watch.FlushWithFile();
    return ok;
}

bool CollectionStore::Load() {
    bool usedDefault = false;
    CollectionDic defaults = Defaults(env);
    CollectionDic dic;
    for (CountryType ct : kContentLanguages) {
        std::string id = kFile + "?tag=" + Tag(ct);
        // Checking existence separately tells a missing list, which simply gets the default, from
        // one that is there but does not read and is kept aside first.
        bool there = save.Exists(id);
        auto list = there ? save.LoadList<Category>(id) : std::nullopt;
        if (!list) {
            if (there) UnusableValue::KeepAside(save, kFile, Tag(ct), "not a list of categories");
            usedDefault = true;
            list = defaults[ct];
        }
        dic[ct] = std::move(*list);
    }
    // Lists of an older catalogue (or an older build) are regrouped and written back.
    if (Align(dic)) usedDefault = true;
    collection = std::move(dic);
    return usedDefault;
}

bool CollectionStore::Import(CollectionDic dic) {
    collection = std::move(dic);
    Align(collection);
    for (auto& [ct, list] : collection)
        if (!list.empty()) save.StageValue(kFile + "?tag=" + Tag(ct), list);
    bool ok = save.Commit(kFile);
    ToCloud();
    return ok;
}
