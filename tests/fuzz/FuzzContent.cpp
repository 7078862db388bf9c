// libFuzzer target: the content texts a content author edits by hand: stage map files, word
// catalogues and localisation tables. Bad text must give a clear error, never a crash.
//
// The first byte names the kind of file, as the file name does for the game ('S' stage map, 'C'
// catalogue, 'L' localisation table; any other byte picks by its value), and the rest is the text:
// each input goes to the one reader that would see it, not to two others that stop at its first line.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/text/LocalizationError.h"
#include "platform/text/LocalizationTable.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/ContentError.h"
#include "puzzle/model/LevelSolver.h"
#include "puzzle/model/StageMapParser.h"

namespace {
// Every level of the shipped content solves in under 200 steps; past this the level is Undecided,
// which the fuzzer reaches with grids of one repeated letter.
constexpr uint64_t kSolveSteps = 1'000;

void StageMap(std::string_view text) {
    try {
        // A level the input already holds solves the same way a second time: solved once.
        std::set<std::pair<std::vector<std::string>, LevelGrid>> solved;
        for (const LevelInfo& level : StageMapParser::Parse(text, "fuzz.txt", "en-US"))
            if (level.problem.size() <= 6 && solved.emplace(level.answers, level.problem).second)
                LevelSolver(level.answers, level.problem, kSolveSteps).Solve();
    } catch (const ContentError&) {
    }
}

void Catalogue(std::string_view text) {
    try {
        CollectingManager::InitCollectingSource(text, "fuzz.txt", "en-US");
    } catch (const ContentError&) {
    }
}

void Table(std::string_view text) {
    try {
        LocalizationTable::Parse(text, "fuzz.tsv");
    } catch (const LocalizationError&) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0]) {
    case 'S':
        StageMap(text);
        break;
    case 'C':
        Catalogue(text);
        break;
    case 'L':
        Table(text);
        break;
    default:
        if (data[0] % 3 == 0)
            StageMap(text);
        else if (data[0] % 3 == 1)
            Catalogue(text);
        else
            Table(text);
    }
    return 0;
}
