/*
 * Turns the plan's JSON into stages and bands and tells which band and tutorial belong to a level.
 * Parse rejects a bad plan with std::runtime_error but keeps each band's start as text, because a
 * start given by tutorial name differs per language and is settled later, in BandStart. For that,
 * tutorials must be filled in after parsing and before levels are looked up.
 */
#include "StagePlan.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/storage/JsonText.h"
#include "puzzle/model/GridGeometry.h"

namespace {

// A missing key takes the defaults; a fixed value still has to be written as a pair, such as [3,
// 3]. Wrong value types throw a JSON exception, which Parse turns into its own error.
std::pair<int32_t, int32_t> ReadRange(const nlohmann::json& band, const char* key, int32_t lo, int32_t hi) {
    if (!band.contains(key)) return {lo, hi};
    const auto& value = band.at(key);
    if (!value.is_array() || value.size() != 2)
        throw std::runtime_error(std::string("plan: \"") + key + "\" must be [min, max]");
    const int32_t a = value[0].get<int32_t>(), b = value[1].get<int32_t>();
    if (a > b || a < 0) throw std::runtime_error(std::string("plan: bad range \"") + key + "\"");
    return {a, b};
}

} // namespace

StagePlan StagePlan::Parse(std::string_view text) {
    StagePlan plan;
    try {
        JsonText::Failure failure;
        const auto parsed = JsonText::Parse(text, &failure);
        if (!parsed) throw std::runtime_error("plan: " + failure.why);
        const nlohmann::json& root = *parsed;
        plan.seed = root.value("seed", uint64_t{1});
        for (const auto& stage : root.at("stages")) {
            PlanStage ps;
            ps.levels = stage.at("levels").get<int32_t>();
            if (ps.levels <= 0) throw std::runtime_error("plan: a stage needs levels");
            for (const auto& band : stage.at("bands")) {
                PlanBand pb;
                const auto& from = band.at("from");
                // Numbers become text, so 5 and "5" mean the same and the check for "0" below
                // covers both forms.
                pb.from = from.is_string() ? from.get<std::string>() : std::to_string(from.get<int32_t>());
                pb.sizes = band.at("sizes").get<std::vector<int32_t>>();
                if (pb.sizes.empty()) throw std::runtime_error("plan: a band needs sizes");
                for (int32_t s : pb.sizes)
                    if (s < GridGeometry::kMinSize || s > GridGeometry::kMaxSize)
                        throw std::runtime_error("plan: grid size " + std::to_string(s) + " outside " +
                                                 std::to_string(GridGeometry::kMinSize) + ".." +
                                                 std::to_string(GridGeometry::kMaxSize));
                std::tie(pb.minAnswers, pb.maxAnswers) = ReadRange(band, "answers", 1, 1);
                std::tie(pb.minHoles, pb.maxHoles) = ReadRange(band, "holes", 0, 0);
                // ReadRange lets 0 through because holes may start there.
                if (pb.minAnswers < 1) throw std::runtime_error("plan: a level needs an answer");
                ps.bands.push_back(pb);
            }
            // BandFor relies on this: the first band is its fallback, so every level finds one.
            if (ps.bands.empty() || ps.bands.front().from != "0")
                throw std::runtime_error("plan: a stage's first band must start at level 0");
            plan.stages.push_back(ps);
        }
        if (root.contains("tutorials"))
            throw std::runtime_error("plan: \"tutorials\" belong in stages/tutorials.json, not in the plan");
    } catch (const nlohmann::json::exception& e) {
        // The errors thrown above are not JSON exceptions and pass this handler unchanged.
        throw std::runtime_error(std::string("plan: ") + e.what());
    }
    return plan;
}

StagePlan StagePlan::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("plan: can't read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

int32_t StagePlan::BandStart(const PlanBand& band, int32_t stageIdx, CountryType ct) const {
    if (band.from.starts_with("tuto")) {
        const auto found = tutorials.byLanguage.find(ct);
        // The position of the name in kNames is also the index into the language's levels, so both
        // must keep the same order.
        const auto name = std::find_if(TutorialLevels::kNames.begin(), TutorialLevels::kNames.end(),
                                       [&](const char* n) { return band.from == n; });
        if (found == tutorials.byLanguage.end() || name == TutorialLevels::kNames.end()) return -1;
        const StageLevel at = found->second[static_cast<std::size_t>(name - TutorialLevels::kNames.begin())];
        return at.stageIdx == stageIdx ? at.levelIdx : -1;
    }
    try {
        return std::stoi(band.from);
    } catch (const std::exception&) {
        // Text that does not start with a number gives a band that BandFor passes over.
        return -1;
    }
}

// The last band in list order that has begun wins. With starts 0, 5 and tuto3 at level 8, level 6
// gets the second band and level 9 the third; where tuto3 sits in another stage, level 9 stays
// with the second. The reference points into stages, so changing them can make it invalid.
const PlanBand& StagePlan::BandFor(int32_t stageIdx, int32_t levelIdx, CountryType ct) const {
    const PlanStage& stage = stages.at(stageIdx);
    const PlanBand* chosen = &stage.bands.front();
    for (const PlanBand& band : stage.bands) {
        const int32_t start = BandStart(band, stageIdx, ct);
        if (start >= 0 && start <= levelIdx) chosen = &band;
    }
    return *chosen;
}

int32_t StagePlan::TutorialAt(int32_t stageIdx, int32_t levelIdx, CountryType ct) const {
    return tutorials.TutorialAt(ct, {stageIdx, levelIdx});
}
