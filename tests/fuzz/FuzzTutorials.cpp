// libFuzzer target: the shipped stages/tutorials.json, which a content author edits by hand. Bad text
// gives a ContentError; a file that reads places each language's three tutorials at three distinct,
// non-negative levels, and the game's lookup finds them there.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "puzzle/model/ContentError.h"
#include "puzzle/model/TutorialLevels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const TutorialLevels t = TutorialLevels::Parse(text, TutorialLevels::kContentPath);
        for (const auto& [ct, positions] : t.byLanguage) {
            if (!IsContentLanguage(ct)) __builtin_trap();
            std::set<std::pair<int, int>> seen;
            for (int i = 0; i < 3; ++i) {
                const StageLevel sl = positions[size_t(i)];
                if (sl.stageIdx < 0 || sl.levelIdx < 0 || !seen.emplace(sl.stageIdx, sl.levelIdx).second)
                    __builtin_trap();
                if (t.TutorialAt(ct, sl) != i) __builtin_trap();
            }
            t.TutorialAt(ct, StageLevel{-1, -1});
        }
        t.TutorialAt(CountryType::None, StageLevel{0, 0});
    } catch (const ContentError&) {
    }
    return 0;
}
