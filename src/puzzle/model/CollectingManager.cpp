/*
 * Loads each language's catalogue in the constructor and answers lookups from memory afterwards.
 * The raw text goes into a per-language string and its parsed form into collectDic;
 * ChangeCurrCountryCollectList then copies one entry into currCollectList, which the three queries
 * search. Until that call the list is empty, so no word is found. InitCollectingSource is static
 * and keeps no state, so ContentChecker parses catalogues through it too.
 */
#include "puzzle/model/CollectingManager.h"

#include <algorithm>

#include "platform/text/CultureCase.h"
#include "puzzle/model/ContentError.h"
#include "puzzle/model/ContentFile.h"
#include "puzzle/model/StageMapParser.h"

CollectingManager::CollectingManager(const std::filesystem::path& contentDir, std::string culture,
                                     LogSink log)
    : log_(std::move(log)), culture_(std::move(culture)) {
    struct Source {
        CountryType ct;
        std::string* text;
    };
    const Source sources[] = {{CountryType::Korean, &collectKor},
                              {CountryType::English, &collectEng},
                              {CountryType::Japanese, &collectJpa},
                              {CountryType::SimpleChniese, &collectSCN},
                              {CountryType::TraditionalChniese, &collectTCN}};
    for (const Source& source : sources) {
        const std::string fileName = std::string(CountryTypeName(source.ct)) + ".txt";
        const std::filesystem::path path = contentDir / "collection" / fileName;
        std::optional<std::string> text =
            ContentFile::ReadIfPresent(path, fileName, ContentFile::kCatalogueBytes);
        if (!text) {
            Log("Collection can't load: " + path.string());
            // The empty entry gives collectDic a key for this language even though it has no file.
            collectDic[source.ct] = {};
            continue;
        }
        *source.text = std::move(*text);
        // Parses the stored member, because text has been moved from by now. A ContentError here
        // leaves the constructor, so no half-loaded manager comes into being.
        collectDic[source.ct] = InitCollectingSource(*source.text, fileName, culture_);
    }
}

void CollectingManager::Log(const std::string& line) const {
    if (log_) log_(line);
}

std::vector<CatalogueCategory> CollectingManager::InitCollectingSource(std::string_view curCollectTextAsset,
                                                                       const std::string& sourceName,
                                                                       std::string_view culture) {
    std::vector<CatalogueCategory> result;
    const std::vector<std::string_view> lines = StageMapParser::SplitLines(curCollectTextAsset);
    int32_t lineNumber = 0;
    for (std::string_view line : lines) {
        ++lineNumber;
        ContentFile::CheckLineLength(line.size(), ContentFile::kCatalogueLineBytes, sourceName, lineNumber);
        if (line.empty()) throw ContentError::AtLine("empty line in the catalogue", sourceName, lineNumber);
        if (line.front() == '*') {
            // "*Fruit" opens a category named "Fruit"; a lone "*" opens one with an empty name,
            // which ContentChecker reports as an error.
            result.push_back({std::string(line.substr(1)), {}});
            continue;
        }
        // A word with no category to go in would be lost; the catalogue must open with a category.
        if (result.empty())
            throw ContentError::AtLine("word \"" + std::string(line) + "\" before the first category",
                                       sourceName, lineNumber);
        result.back().words.push_back(CultureCase::ToUpperUtf8(line, culture));
    }
    return result;
}

void CollectingManager::ChangeCurrCountryCollectList(CountryType ct) {
    const auto found = collectDic.find(ct);
    // This is a copy, so a later change to collectDic doesn't show here until the language is
    // chosen again.
    currCollectList = found == collectDic.end() ? std::vector<CatalogueCategory>{} : found->second;
}

bool CollectingManager::IsCollectingWord(std::string_view word) const {
    return std::any_of(
        currCollectList.begin(), currCollectList.end(), [&](const CatalogueCategory& category) {
            // The stored words are upper-cased, so the caller must pass word upper-cased by the
            // same culture rules to get a match.
            return std::find(category.words.begin(), category.words.end(), word) != category.words.end();
        });
}

std::string CollectingManager::FindCategory(std::string_view word) const {
    for (const CatalogueCategory& category : currCollectList)
        if (std::find(category.words.begin(), category.words.end(), word) != category.words.end())
            return category.categoryName;
    return {};
}

std::vector<std::string> CollectingManager::GetAllWordByIdx(int32_t idx) const {
    // With three categories, 0 to 2 are valid, while 3 and -1 are logged and give an empty list.
    if (idx < 0 || static_cast<std::size_t>(idx) >= currCollectList.size()) {
        Log("Not have category" + std::to_string(idx));
        return {};
    }
    return currCollectList[idx].words;
}
