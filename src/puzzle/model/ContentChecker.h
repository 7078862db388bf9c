#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/CountryType.h"
#include "puzzle/model/LevelInfo.h"
#include "puzzle/model/StageMapManager.h"
#include "puzzle/model/TutorialLevels.h"

// How much work the content check's solver may spend on one level.
struct ContentCheckBudget {
    uint64_t pathSteps = 20'000'000;
    uint64_t searchNodes = UINT64_MAX;
    // True when a level the solver could not decide is an error (the full proof).
    bool undecidedIsError = true;
    // True to run the game's own content checks too (IsAllIncludedAnswerInMap, and IsValidStage, which is
    // unbounded on grids of equal letters); otherwise the exact letter count and the solver's bounded
    // listing of paths answer the same questions.
    bool gameChecks = true;
};

// Checks a content folder the way the game reads it: settings.json, every stage file of every language,
// every level (grid shape, letters, answers, blocks left over, the game's own content checks and the
// solver), the review points, the tutorial levels and the catalogues. The content tool and the game's
// start share it; they differ only in how long the solver may search.
class ContentChecker {
public:
    using Budget = ContentCheckBudget;
    // Every level proven clearable, however long it takes: the content tool.
    static constexpr Budget kFullProof{20'000'000, UINT64_MAX, true, true};
    // What the game checks at every start: every cheap, exact rule, and the solver on a small budget
    // (a level it cannot decide in time is let through; the full proof runs where content is made).
    static constexpr Budget kAtStart{20'000, 2'000, false, false};
    // The version of what CheckAtStart checks: raise it with any change to its rules or to how content is
    // read, so that a data folder's note of an earlier pass (ContentCheckRecord) is not trusted.
    static constexpr int kAtStartVersion = 1;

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
        int32_t undecided = 0;
    };
    // Figures of one language.
    struct LanguageReport {
        CountryType ct = CountryType::None;
        std::vector<StageStats> stages;
        int32_t distinctAnswers = 0;
        int32_t categories = 0;
        int32_t catalogueWords = 0;
        // The distinct words of the catalogue.
        std::set<std::string> catalogue;
        // Filled by the content tool from the generator's word list.
        int32_t listWords = 0;
    };

    // Checks the content folder (settings.json, stages/ with tutorials.json, collection/), reading text
    // the way a device of culture ("en-US") would.
    ContentChecker(std::filesystem::path contentDir, std::string culture, Budget budget = kFullProof);

    // Runs every check; true when nothing is wrong.
    bool Run();

    // Checks every level of a text in the stage file format (named `name` in the problems) the way Run
    // checks a stage file's levels, appending the problems to errors; true when it found none.
    bool CheckLevelText(std::string_view text, const std::string& name);

    // Prints the per-language tables, then warnings and errors.
    void Print(std::ostream& out) const;

    // The parsed levels of each language: stage index = outer position, level index = inner position.
    using ParsedLevels = std::map<CountryType, std::vector<std::vector<LevelInfo>>>;

    // The game's start: raises ContentError naming the content folder and the first problem (language
    // folder, file and line) when the content at contentDir can't be played; cheap enough for every start.
    // Returns the levels it parsed, for the game's stage maps to take rather than parse again.
    // stages: the stage files' bytes already read (ContentCheckRecord::Digest), checked instead of reading
    // the files again.
    static ParsedLevels CheckAtStart(const std::filesystem::path& contentDir, const std::string& culture,
                                     StageMapManager::Texts stages = {});

    // Problems that make the content unfit to ship, each naming its file and line.
    std::vector<std::string> errors;
    // Things worth a look that do not stop shipping.
    std::vector<std::string> warnings;
    // One report per language checked.
    std::vector<LanguageReport> reports;
    // The levels of every language whose stage files all parsed.
    ParsedLevels levels;
    // Stage files' bytes already read, one text per file of a language; Run takes them instead of reading
    // those files.
    StageMapManager::Texts stageTexts;

private:
    // What one language's check found.
    struct Findings {
        std::vector<std::string> errors, warnings;
        LanguageReport report;
        // The language's levels, when every stage file parsed.
        std::optional<std::vector<std::vector<LevelInfo>>> levels;
    };

    void CheckSettings();
    Findings CheckLanguage(CountryType ct, std::vector<std::string> texts) const;
    // Appends the problems of one level to problems, each after where; counts into stats.
    void CheckLevel(const StageMapManager& manager, const LevelInfo& level, const std::string& where,
                    StageStats& stats, std::vector<std::string>& problems) const;

    std::filesystem::path dir_;
    std::string culture_;
    Budget budget_;
    std::optional<TutorialLevels> tutorials_;
};
