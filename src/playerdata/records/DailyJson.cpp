/*
 * Turns the daily records into the compact text for the cloud and reads such text back. Reading
 * happens in two stages: the shape of each language is checked here, field by field, and the
 * values are then judged by DailyStore::Problem and put in order by DailyStore::Normalised, the
 * same two steps DailyStore::Load applies to the save file. A language that fails either stage is
 * dropped alone and the others go on.
 */
#include "playerdata/records/DailyJson.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/storage/JsonText.h"
#include "playerdata/records/DailyStore.h"

using Json = nlohmann::ordered_json;

std::string DailyJson::ToJson(const DailyDic& dic) {
    Json j = Json::object();
    for (const auto& [ct, r] : dic) {
        Json days = Json::array();
        for (const DailySolve& d : r.days)
            days.push_back(Json{{"date", d.date}, {"seconds", d.seconds}, {"hints", d.hints}});
        j[CountryTypeName(ct)] = Json{{"days", std::move(days)}};
    }
    // With the replace handler, bytes that are not valid UTF-8 become U+FFFD; the library's
    // default handler would throw from dump instead.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<DailyDic> DailyJson::FromJson(std::string_view text,
                                            const std::function<void(const std::string&)>& problem) {
    auto tell = [&](const std::string& line) {
        if (problem) problem("[QZ] cloud value left out: " + line);
    };
    auto doc = JsonText::Parse(text, nullptr, {1u << 20, 8});
    if (!doc || !doc->is_object()) {
        tell("Daily is not a JSON object");
        return std::nullopt;
    }
    auto count = [](const nlohmann::json& obj, const char* name, int32_t& out) {
        auto it = obj.find(name);
        if (it == obj.end() || !it->is_number_integer()) return false;
        // Unsigned numbers are compared as uint64_t, because one above INT64_MAX would turn
        // negative as int64_t. So 83 passes, 3000000000 is refused, and 83.0 has already failed as
        // a non-integer.
        if (it->is_number_unsigned() ? it->get<uint64_t>() > uint64_t(INT32_MAX)
                                     : (it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX))
            return false;
        out = static_cast<int32_t>(it->get<int64_t>());
        return true;
    };
    DailyDic out;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const std::string where = "Daily." + it.key();
        auto ct = CountryTypeFromName(it.key());
        if (!ct || !IsContentLanguage(*ct)) {
            tell(where + ": not a content language");
            continue;
        }
        const auto& v = it.value();
        auto days = v.is_object() ? v.find("days") : v.end();
        bool ok = v.is_object() && days != v.end() && days->is_array();
        DailyRecord r;
        if (ok)
            for (const auto& dj : *days) {
                DailySolve d;
                auto date = dj.is_object() ? dj.find("date") : dj.end();
                if (!dj.is_object() || date == dj.end() || !date->is_string() ||
                    !count(dj, "seconds", d.seconds) || !count(dj, "hints", d.hints)) {
                    // One malformed day gives up the whole language; the days read before it stay
                    // in `r`, which is then not used.
                    ok = false;
                    break;
                }
                d.date = date->get<std::string>();
                r.days.push_back(std::move(d));
            }
        std::string why = ok ? DailyStore::Problem(r) : "not a daily record";
        if (!why.empty()) {
            tell(where + ": " + why);
            continue;
        }
        out[*ct] = DailyStore::Normalised(std::move(r));
    }
    // A language with an empty "days" array still counts as read, so nothing is returned only when
    // no language got through, as with "{}".
    if (out.empty()) return std::nullopt;
    return out;
}
