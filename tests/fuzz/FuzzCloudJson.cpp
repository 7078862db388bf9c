// libFuzzer target: the three cloud texts as another device or a hostile server may send them. Every
// value the reader keeps must be one the game can use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "playerdata/records/CloudJsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CloudJsonReader reader;
    reader.stageCount = [](CountryType) { return 12; };
    reader.problem = [](const std::string&) {};
    if (auto dic = reader.UserInfo(text))
        for (const auto& [ct, u] : *dic)
            if (!u || u->coin < 0 || u->lastSL.stageIdx < 0 || u->lastSL.stageIdx > 12 ||
                u->lastSL.levelIdx < 0)
                std::abort();
    if (auto m = reader.UserMisc(text))
        if (!IsContentLanguage(m->countryType)) std::abort();
    if (auto c = reader.Collection(text))
        for (const auto& [ct, list] : *c)
            if (!IsContentLanguage(ct)) std::abort();
    return 0;
}
