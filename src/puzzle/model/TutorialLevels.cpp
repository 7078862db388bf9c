/*
 * Reads the tutorial positions of each language from JSON and answers which tutorial, if any, sits
 * at a given level. Load fetches the file and hands its text to Parse, which throws at the first
 * fault, so a returned object holds three different positions for every language listed. A
 * language may be absent from the file; TutorialAt then answers -1 for it.
 */
#include "puzzle/model/TutorialLevels.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/storage/JsonText.h"
#include "puzzle/model/ContentError.h"
#include "puzzle/model/ContentFile.h"

namespace {

// nlohmann reports a byte offset; the author wants the line.
int32_t LineAt(std::string_view text, std::size_t byte) {
    const std::size_t end = std::min(byte, text.size());
    return 1 + static_cast<int32_t>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

StageLevel ReadPosition(const nlohmann::json& value, const std::string& fileName, const std::string& field) {
    // The library stores parsed non-negative integers as unsigned, but a value built in code may
    // be signed, so both kinds are accepted. A float such as 1.0 is refused.
    const auto wholeFromZero = [](const nlohmann::json& v) {
        return v.is_number_unsigned() || (v.is_number_integer() && v.get<int64_t>() >= 0);
    };
    // The order matters: shape first, then sign, and only then the unsigned comparison. The upper
    // limit has to be tested before the narrowing below, where 4294967296 would otherwise no
    // longer be the number written.
    if (!value.is_array() || value.size() != 2 || !wholeFromZero(value[0]) || !wholeFromZero(value[1]) ||
        value[0].get<uint64_t>() > INT32_MAX || value[1].get<uint64_t>() > INT32_MAX)
        throw ContentError::AtField("should be [stage, level], two whole numbers from 0, not " + value.dump(),
                                    fileName, field);
    return {value[0].get<int32_t>(), value[1].get<int32_t>()};
}

} // namespace

TutorialLevels TutorialLevels::Parse(std::string_view json, const std::string& fileName) {
    JsonText::Failure failure;
    auto parsed = JsonText::Parse(json, &failure, {1u << 20, 8});
    if (!parsed) {
        // Some failure texts already open with "not JSON"; the test keeps the message from saying
        // it twice.
        const bool said = failure.why.rfind("not JSON", 0) == 0;
        throw ContentError::AtLine(said ? failure.why : "not JSON (" + failure.why + ")", fileName,
                                   LineAt(json, failure.byte));
    }
    const nlohmann::json& root = *parsed;
    if (!root.is_object()) throw ContentError::AtLine("should be one object of languages", fileName, 1);
    TutorialLevels levels;
    for (const auto& [name, entry] : root.items()) {
        const auto ct = CountryTypeFromName(name);
        if (!ct || !IsContentLanguage(*ct))
            throw ContentError::AtField("is not one of the five content languages", fileName, name);
        if (!entry.is_object())
            throw ContentError::AtField("should be an object of tuto1, tuto2 and tuto3", fileName, name);
        // Unknown names are looked for before missing ones, so a misspelt "tuto_3" is reported
        // under its own spelling and not as a missing "tuto3".
        for (const auto& item : entry.items()) {
            const std::string& key = item.key();
            if (std::find_if(kNames.begin(), kNames.end(), [&](const char* n) { return key == n; }) ==
                kNames.end())
                throw ContentError::AtField("is not a tutorial name (tuto1, tuto2, tuto3)", fileName,
                                            name + "." + key);
        }
        Positions positions;
        // Slot t belongs to kNames[t], and TutorialAt returns that same index, so reordering
        // kNames renumbers the tutorials.
        for (std::size_t t = 0; t < kNames.size(); ++t) {
            const std::string field = name + "." + kNames[t];
            if (!entry.contains(kNames[t])) throw ContentError::AtField("is missing", fileName, field);
            positions[t] = ReadPosition(entry.at(kNames[t]), fileName, field);
            // The game asks tuto1 first: a later tutorial at the same level would never show.
            for (std::size_t u = 0; u < t; ++u)
                if (positions[u] == positions[t])
                    throw ContentError::AtField(std::string("is the same level as ") + kNames[u], fileName,
                                                field);
        }
        levels.byLanguage[*ct] = positions;
    }
    return levels;
}

TutorialLevels TutorialLevels::Load(const std::filesystem::path& contentDir) {
    const std::filesystem::path path = contentDir / kContentPath;
    std::optional<std::string> text = ContentFile::ReadIfPresent(path, kContentPath, ContentFile::kJsonBytes);
    // There is no default set of positions to fall back on, so an absent file is an error here.
    if (!text) throw ContentError("Tutorial levels can't be read: " + path.string());
    return Parse(*text, kContentPath);
}

// Parse refuses two tutorials at one level, so for parsed positions at most one slot can match.
int32_t TutorialLevels::TutorialAt(CountryType ct, StageLevel sl) const {
    const auto found = byLanguage.find(ct);
    if (found == byLanguage.end()) return -1;
    for (std::size_t t = 0; t < found->second.size(); ++t)
        if (found->second[t] == sl) return static_cast<int32_t>(t);
    return -1;
}
