/*
 * Turns the cloud's JSON texts into typed records, checking each value's type and range before it
 * is accepted. Records and collections are judged one language at a time, so a bad language is
 * reported and skipped while the others are kept. Settings stand or fall as a whole. Values are
 * read into local objects that reach the result only once every check has passed, so a half-read
 * record never gets out.
 */
#include "playerdata/records/CloudJsonReader.h"

#include <nlohmann/json.hpp>

#include "platform/storage/JsonText.h"

using Json = nlohmann::json;

namespace {
// Cloud texts are small; anything deeper than a record is someone else's data.
Json Parse(std::string_view text) {
    // A failed parse becomes a discarded value, which the readers test for in place of catching an
    // exception.
    auto doc = JsonText::Parse(text, nullptr, {1u << 20, 8});
    return doc ? std::move(*doc) : Json(Json::value_t::discarded);
}

// A whole number in [lo, hi].
bool Whole(const Json& v, int64_t lo, int64_t hi, int32_t& out) {
    // Only JSON integers pass: 3.0 and "3" are both refused.
    if (!v.is_number_integer()) return false;
    int64_t n = 0;
    // Large unsigned values are compared before the cast, since 18446744073709551615 would turn
    // into -1 as int64_t. `hi` must not be negative, or its own cast would make it huge.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > uint64_t(hi)) return false;
        n = int64_t(u);
    } else {
        n = v.get<int64_t>();
    }
    if (n < lo || n > hi) return false;
    // `out` is written only on success, and `hi` has to fit int32_t for this cast to keep the
    // value.
    out = int32_t(n);
    return true;
}

// A whole number in [lo, hi] under `name`.
bool Count(const Json& obj, const char* name, int64_t lo, int64_t hi, int32_t& out) {
    auto it = obj.find(name);
    return it != obj.end() && Whole(*it, lo, hi, out);
}

bool Flag(const Json& obj, const char* name, bool& out) {
    auto it = obj.find(name);
    if (it == obj.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

std::optional<CountryType> Language(const std::string& name) {
    auto ct = CountryTypeFromName(name);
    // A name that is a known country type but not a content language is refused too.
    if (!ct || !IsContentLanguage(*ct)) return std::nullopt;
    return ct;
}
} // namespace

void CloudJsonReader::Problem(const std::string& line) const {
    if (problem) problem("[QZ] CLOUD VALUE LEFT OUT: " + line);
}

std::optional<UserInfoDic> CloudJsonReader::UserInfo(std::string_view text) const {
    Json j = Parse(text);
    if (j.is_discarded() || !j.is_object()) {
        Problem("UserInfo is not a JSON object");
        return std::nullopt;
    }
    UserInfoDic out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string where = "UserInfo." + it.key();
        auto ct = Language(it.key());
        if (!ct) {
            Problem(where + ": not a content language");
            continue;
        }
        const Json& r = it.value();
        ::UserInfo u;
        // The && and || chains stop at the first failure, so Count and Flag look up members only
        // once `r` is known to be an object.
        if (!r.is_object() || !Count(r, "coin", 0, kMaxCount, u.coin) ||
            !Flag(r, "isAllClear", u.isAllClear)) {
            Problem(where + ": coin or isAllClear unusable");
            continue;
        }
        auto sl = r.find("lastSL");
        // Without a `stageCount` callback the stage is bounded only by kMaxLevel. The bound itself
        // is allowed: with 20 stages, stageIdx 20 passes Count, and LevelProblem then judges it
        // together with the level.
        const int64_t stages = stageCount ? stageCount(*ct) : kMaxLevel;
        if (sl == r.end() || !sl->is_object() || !Count(*sl, "stageIdx", 0, stages, u.lastSL.stageIdx) ||
            !Count(*sl, "levelIdx", 0, kMaxLevel, u.lastSL.levelIdx) ||
            !RecordChecks::LevelProblem(u.lastSL.stageIdx, u.lastSL.levelIdx, stages).empty()) {
            Problem(where + ": lastSL unusable or beyond the content");
            continue;
        }
        // Set to an empty list first, so that a missing or null "hintInfo" gives no hints and is
        // not an error.
        u.hintInfo = std::vector<int32_t>{};
        auto hints = r.find("hintInfo");
        bool hintsOk = true;
        if (hints != r.end() && !hints->is_null()) {
            // The array test comes before the size test and the loop, so nothing else is ever
            // indexed. One bad entry, as in [1, -2], drops the language's whole record, including
            // the hints already pushed.
            hintsOk = hints->is_array() && hints->size() <= RecordChecks::kMaxHints;
            for (size_t i = 0; hintsOk && i < hints->size(); ++i) {
                int32_t h = 0;
                hintsOk = Whole((*hints)[i], 0, kMaxCount, h);
                u.hintInfo->push_back(h);
            }
        }
        if (!hintsOk) {
            Problem(where + ": hintInfo unusable");
            continue;
        }
        // The global qualifier is needed because the method UserInfo hides the type of the same
        // name here.
        out[*ct] = std::make_shared<::UserInfo>(std::move(u));
    }
    // An empty object also ends here and gives nothing, with no problem reported.
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<UserMiscInfo> CloudJsonReader::UserMisc(std::string_view text) const {
    Json j = Parse(text);
    UserMiscInfo m;
    auto ct = j.is_object() ? j.find("countryType") : j.end();
    // The object test has to come before the lookups, and `ct` falls back to end() for anything
    // else. Any single failure refuses the whole record, whatever `m` has already received.
    if (j.is_discarded() || !j.is_object() || !Count(j, "tutoStep", 0, kMaxCount, m.tutoStep) ||
        !Flag(j, "sound", m.sound) || ct == j.end() || !ct->is_string() ||
        !Flag(j, "koreanSpecialTuto", m.koreanSpecialTuto) ||
        !Flag(j, "chineseSpecialTuto", m.chineseSpecialTuto) ||
        !Count(j, "visitedSelectLevel", 0, kMaxCount, m.visitedSelectLevel)) {
        Problem("UserMiscInfo: not a settings record");
        return std::nullopt;
    }
    auto lang = Language(ct->get<std::string>());
    if (!lang) {
        Problem("UserMiscInfo.countryType: not a content language");
        return std::nullopt;
    }
    m.countryType = *lang;
    return m;
}

std::optional<CollectionDic> CloudJsonReader::Collection(std::string_view text) const {
    Json j = Parse(text);
    if (j.is_discarded() || !j.is_object()) {
        Problem("Collection is not a JSON object");
        return std::nullopt;
    }
    CollectionDic out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string where = "Collection." + it.key();
        auto ct = Language(it.key());
        if (!ct) {
            Problem(where + ": not a content language");
            continue;
        }
        std::vector<Category> list;
        // A null list is taken as a language with no categories; any other non-array is refused.
        bool ok = it.value().is_null() || it.value().is_array();
        if (ok && it.value().is_array()) {
            for (const auto& cj : it.value()) {
                auto name = cj.is_object() ? cj.find("name") : cj.end();
                auto words = cj.is_object() ? cj.find("elementList") : cj.end();
                if (!cj.is_object() || name == cj.end() || !name->is_string() || words == cj.end() ||
                    !(words->is_null() || words->is_array())) {
                    ok = false;
                    break;
                }
                Category c;
                c.name = name->get<std::string>();
                if (words->is_array())
                    for (const auto& w : *words) {
                        if (!w.is_string()) {
                            ok = false;
                            break;
                        }
                        c.elementList.push_back(w.get<std::string>());
                    }
                // The break above leaves only the word loop; this one leaves the category loop. A
                // single non-string word, as in ["a", 5], therefore drops the language's whole
                // list.
                if (!ok) break;
                list.push_back(std::move(c));
            }
        }
        if (!ok) {
            Problem(where + ": not a list of categories");
            continue;
        }
        out[*ct] = std::move(list);
    }
    if (out.empty()) return std::nullopt;
    return out;
}
