#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/CountryType.h"
#include "puzzle/model/CatalogueCategory.h"

// Holds the word catalogue of every content language and answers which answers are collection words.
class CollectingManager {
public:
    // Receives one diagnostic line.
    using LogSink = std::function<void(std::string_view)>;

    // Reads and parses <contentDir>/collection/<Language>.txt for the five languages (Korean, English,
    // Japanese, Simplified Chinese, Traditional Chinese), upper-casing words with the rules of culture (the
    // device's language tag in the game, "tr-TR", "en-US"); a missing file is logged and gives an empty
    // catalogue; a malformed one raises ContentError.
    CollectingManager(const std::filesystem::path& contentDir, std::string culture, LogSink log = {});

    // The catalogue texts as read, one per content language.
    std::string collectKor, collectEng, collectJpa, collectSCN, collectTCN;
    // The parsed catalogue of every language.
    std::map<CountryType, std::vector<CatalogueCategory>> collectDic;
    // The categories of the current content language; empty until a language is chosen.
    std::vector<CatalogueCategory> currCollectList;

    // Parses one catalogue text ("*Name" lines open categories, other lines are words, upper-cased with the
    // rules of culture). A word before the first category or an empty line raises ContentError naming
    // sourceName and the line.
    static std::vector<CatalogueCategory> InitCollectingSource(std::string_view curCollectTextAsset,
                                                               const std::string& sourceName,
                                                               std::string_view culture);

    // Makes the list of ct current; a value outside the five gives an empty list.
    void ChangeCurrCountryCollectList(CountryType ct);

    // True when a category of the current list contains word exactly (case-sensitive).
    bool IsCollectingWord(std::string_view word) const;

    // The name of the first category, in catalogue order, that contains word; empty when none does.
    std::string FindCategory(std::string_view word) const;

    // The words of category idx of the current list; empty (logged) for an index outside the list.
    std::vector<std::string> GetAllWordByIdx(int32_t idx) const;

private:
    void Log(const std::string& line) const;

    LogSink log_;
    std::string culture_;
};
