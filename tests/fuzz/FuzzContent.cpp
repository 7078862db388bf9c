// libFuzzer target: the content texts a content author edits by hand: stage map files, word
// catalogues and localisation tables. Bad text must give a clear error, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/LocalizationError.h"
#include "platform/text/LocalizationTable.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/ContentError.h"
#include "puzzle/model/LevelSolver.h"
#include "puzzle/model/StageMapParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        // Small step budget: the fuzzer looks for crashes, not for hard levels.
        for (const LevelInfo& level : StageMapParser::Parse(text, "fuzz.txt", "en-US"))
            if (level.problem.size() <= 6) LevelSolver(level.answers, level.problem, 20'000).Solve();
    } catch (const ContentError&) {
    }
    try {
        CollectingManager::InitCollectingSource(text, "fuzz.txt", "en-US");
    } catch (const ContentError&) {
    }
    try {
        LocalizationTable::Parse(text, "fuzz.tsv");
    } catch (const LocalizationError&) {
    }
    return 0;
}
