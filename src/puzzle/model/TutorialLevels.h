#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "base/CountryType.h"
#include "base/StageLevel.h"

// Where the three tutorial levels of each content language sit, as the shipped content file
// stages/tutorials.json gives them; the game and the content tools read them only through this.
struct TutorialLevels {
    // Where the file lives in a content folder; errors name it so.
    static constexpr const char* kContentPath = "stages/tutorials.json";
    // The names of the three positions in the file, in order: first start, two words, no match.
    static constexpr std::array<const char*, 3> kNames = {"tuto1", "tuto2", "tuto3"};

    // One language's three positions (zero-based stage and level), in the order of kNames.
    using Positions = std::array<StageLevel, 3>;

    // Parses the file's text: {"English": {"tuto1": [0, 0], "tuto2": [0, 20], "tuto3": [0, 26]}, ...}.
    // Raises ContentError naming fileName and the line (bad JSON) or the field (a language outside the
    // five, a missing or unknown name, a position that is not two whole numbers from 0, two tutorials at
    // one level).
    static TutorialLevels Parse(std::string_view json, const std::string& fileName);

    // Reads and parses <contentDir>/stages/tutorials.json; raises ContentError when it can't be read.
    static TutorialLevels Load(const std::filesystem::path& contentDir);

    // The positions of the languages the file lists.
    std::map<CountryType, Positions> byLanguage;

    // The tutorial (0, 1, 2 in the order of kNames) at a level of ct, or -1.
    int32_t TutorialAt(CountryType ct, StageLevel sl) const;
};
