#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/CountryType.h"
#include "puzzle/model/TutorialLevels.h"

// How the levels of a stage are shaped from one level index on.
struct PlanBand {
    // First level of the band: a level index, or a tutorial name ("tuto2", "tuto3") resolved per language
    // from the tutorial levels.
    std::string from = "0";
    // Grid sizes to choose from.
    std::vector<int32_t> sizes{3};
    // Answer count range; languages of short words get more answers to fill the same grid.
    int32_t minAnswers = 1, maxAnswers = 1;
    // Range of empty cells ("0").
    int32_t minHoles = 0, maxHoles = 0;
};

// One stage of the plan.
struct PlanStage {
    // The number of levels.
    int32_t levels = 0;
    // The bands, in level order; the first starts at level 0.
    std::vector<PlanBand> bands;
};

// The generator's stage plan: stages and their bands; where the tutorial levels sit is the content's
// (stages/tutorials.json), handed in beside it.
class StagePlan {
public:
    // Parses plan JSON; throws std::runtime_error with a clear message for a bad plan, and for a plan that
    // still carries its own "tutorials" (they live in one place, the content's tutorials file).
    static StagePlan Parse(std::string_view json);

    // Reads and parses a plan file; throws std::runtime_error when it is missing or bad.
    static StagePlan Load(const std::filesystem::path& path);

    // The default seed of generation.
    uint64_t seed = 1;
    // The stages, in order.
    std::vector<PlanStage> stages;
    // Where the three tutorials (first start, two words, no match) sit per language; empty until set.
    TutorialLevels tutorials;

    // The band that shapes a level of a stage for a language.
    const PlanBand& BandFor(int32_t stageIdx, int32_t levelIdx, CountryType ct) const;

    // A band's first level in a stage for a language (tutorial names resolved); -1 when the name is unknown
    // or that tutorial sits in another stage.
    int32_t BandStart(const PlanBand& band, int32_t stageIdx, CountryType ct) const;

    // Which tutorial (0, 1, 2) sits at a level, or -1.
    int32_t TutorialAt(int32_t stageIdx, int32_t levelIdx, CountryType ct) const;
};
