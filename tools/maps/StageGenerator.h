#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "StagePlan.h"
#include "base/CountryType.h"
#include "puzzle/model/CatalogueCategory.h"
#include "puzzle/model/DeterministicRng.h"
#include "puzzle/model/LevelInfo.h"

// Builds the stage map levels of one language from its word list, catalogue and the stage plan. Every
// level is proven clearable by the solver with every block used once; every catalogue word is placed.
class StageGenerator {
public:
    // Words must be upper-case and distinct, easiest first.
    StageGenerator(const StagePlan& plan, CountryType ct, std::vector<std::string> words,
                   std::vector<CatalogueCategory> catalogue, uint64_t seed);

    // Builds every stage of the plan; throws std::runtime_error when a level can't be made or a catalogue
    // word could not be placed.
    std::vector<std::vector<LevelInfo>> Generate();

    // Makes one level of a band at a point of the language's progress (0 = first level, 1 = last);
    // tutorial is 0, 1 or 2 for the tutorial levels, else -1. Nothing when every attempt failed.
    std::optional<LevelInfo> MakeLevel(const PlanBand& band, double progress, int32_t tutorial,
                                       int32_t pendingQuota, int32_t levelNum, DeterministicRng& rng);

    // The stage map line of a level.
    static std::string FormatLine(const LevelInfo& level);

    // The stage each catalogue word is meant to appear in, in catalogue order.
    std::vector<std::pair<std::string, int32_t>> CatalogueTargets() const;

private:
    struct Word {
        std::string text;
        std::vector<std::string> letters;
        int32_t rank = 0;
        int32_t uses = 0;
    };
    struct Pending {
        std::string text;
        int32_t length = 0;
        int32_t targetStage = 0;
        bool placed = false;
        std::size_t index = 0;
    };

    bool ChooseWords(int32_t cells, int32_t count, int32_t windowEnd, std::vector<std::size_t>& chosen,
                     DeterministicRng& rng);
    std::size_t WordIndex(const std::string& text);

    const StagePlan& plan_;
    CountryType ct_;
    uint64_t seed_;
    std::vector<Word> words_;
    std::vector<std::vector<std::size_t>> byLength_;
    std::vector<Pending> pending_;
    int32_t currentStage_ = 0;
    int32_t longLength_ = 8;
};
