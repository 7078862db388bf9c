#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/CountryType.h"
#include "puzzle/model/TutorialLevels.h"

// Checks shipped content the way the game reads it: every stage file of every language, every level
// (grid shape, letters, answers, the game's own content checks and the solver), and the catalogues.
class ContentChecker {
public:
    // Figures of one stage.
    struct StageStats {
        std::string file;
        int32_t levels = 0;
        std::map<int32_t, int32_t> sizes;
        int32_t minAnswers = 0, maxAnswers = 0, answers = 0;
        int32_t minLength = 0, maxLength = 0;
        int32_t letters = 0;
        int32_t holeLevels = 0;
        int32_t overlaps = 0;
    };
    // Figures of one language.
    struct LanguageReport {
        CountryType ct = CountryType::None;
        std::vector<StageStats> stages;
        int32_t distinctAnswers = 0;
        int32_t categories = 0;
        int32_t catalogueWords = 0;
        int32_t listWords = 0;
    };

    // Checks the content folder (stages/ with tutorials.json, collection/ and, when there, words/), reading
    // text the way a device of culture ("en-US") would.
    ContentChecker(std::filesystem::path contentDir, std::string culture);

    // Runs every check; true when nothing is wrong.
    bool Run();

    // Prints the per-language tables, then warnings and errors.
    void Print(std::ostream& out) const;

    // Problems that make the content unfit to ship, each naming its file and line.
    std::vector<std::string> errors;
    // Things worth a look that do not stop shipping.
    std::vector<std::string> warnings;
    // One report per language checked.
    std::vector<LanguageReport> reports;

private:
    void CheckLanguage(CountryType ct);

    std::filesystem::path dir_;
    std::string culture_;
    std::optional<TutorialLevels> tutorials_;
};
