/*
 * Turns player records into compact JSON text and back. The ordered JSON type keeps insertion
 * order, so the order of assignments in the writers is the order of members in the text. The
 * readers are all or nothing: a wrong type, a missing required member or an unknown language makes
 * the whole read return nullopt rather than a partial result. They check types, not game ranges,
 * which RecordChecks covers.
 */
#include "playerdata/records/RecordJson.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/storage/JsonText.h"

using Json = nlohmann::ordered_json;

namespace {
// An indent of -1 puts the text on one line. The replace handler swaps invalid UTF-8 for U+FFFD,
// where the default handler would throw.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Writes out only on success. The value is read as 64 bits first, so 3000000000 is refused instead
// of wrapping; 5.0 counts as a float and is refused too.
bool GetInt(const Json& obj, const char* name, int32_t& out) {
    auto it = obj.find(name);
    if (it == obj.end() || !it->is_number_integer()) return false;
    auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool GetBool(const Json& obj, const char* name, bool& out) {
    auto it = obj.find(name);
    if (it == obj.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

Json UserInfoJson(const UserInfo& u) {
    Json j = Json::object();
    j["coin"] = u.coin;
    // Each inner list is a pair starting with a string, which makes the library build an object
    // and not an array of arrays.
    j["lastSL"] = Json{{"stageIdx", u.lastSL.stageIdx}, {"levelIdx", u.lastSL.levelIdx}};
    // Absent counters are written as null, which UserInfoFrom reads back as an empty list, so the
    // two states merge after a round trip.
    j["hintInfo"] = u.hintInfo ? Json(*u.hintInfo) : Json(nullptr);
    j["isAllClear"] = u.isAllClear;
    return j;
}

std::optional<UserInfo> UserInfoFrom(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    UserInfo u;
    auto sl = j.find("lastSL");
    // The order matters: sl is tested for presence and for being an object before its members are
    // read.
    if (!GetInt(j, "coin", u.coin) || sl == j.end() || !sl->is_object() ||
        !GetInt(*sl, "stageIdx", u.lastSL.stageIdx) || !GetInt(*sl, "levelIdx", u.lastSL.levelIdx) ||
        !GetBool(j, "isAllClear", u.isAllClear))
        return std::nullopt;
    // Set before the lookup, so a missing or null hintInfo gives an empty list instead of failing
    // the record.
    u.hintInfo = std::vector<int32_t>{};
    auto hints = j.find("hintInfo");
    if (hints != j.end() && !hints->is_null()) {
        if (!hints->is_array()) return std::nullopt;
        for (const auto& h : *hints) {
            if (!h.is_number_integer()) return std::nullopt;
            auto v = h.get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return std::nullopt;
            u.hintInfo->push_back(static_cast<int32_t>(v));
        }
    }
    return u;
}

// A failed parse becomes a discarded value, which the readers turn into nullopt.
Json Parse(std::string_view text) {
    auto doc = JsonText::ParseOrdered(text, nullptr, {1u << 20, 8});
    return doc ? std::move(*doc) : Json(Json::value_t::discarded);
}
} // namespace

std::string RecordJson::UserInfoDicToJson(const UserInfoDic& dic) {
    Json j = Json::object();
    // A null record is left out, since the reader would refuse a null member and with it the whole
    // text.
    for (const auto& [ct, info] : dic)
        if (info) j[CountryTypeName(ct)] = UserInfoJson(*info);
    return Dump(j);
}

std::optional<UserInfoDic> RecordJson::UserInfoDicFromJson(std::string_view text) {
    Json j = Parse(text);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    UserInfoDic out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto ct = CountryTypeFromName(it.key());
        // One language outside the content rejects the entire text, including the records already
        // read.
        if (!ct || !IsContentLanguage(*ct)) return std::nullopt;
        auto u = UserInfoFrom(it.value());
        if (!u) return std::nullopt;
        out[*ct] = std::make_shared<UserInfo>(std::move(*u));
    }
    return out;
}

std::string RecordJson::UserMiscInfoToJson(const UserMiscInfo& m) {
    Json j = Json::object();
    j["tutoStep"] = m.tutoStep;
    j["sound"] = m.sound;
    j["countryType"] = CountryTypeName(m.countryType);
    j["koreanSpecialTuto"] = m.koreanSpecialTuto;
    j["chineseSpecialTuto"] = m.chineseSpecialTuto;
    j["visitedSelectLevel"] = m.visitedSelectLevel;
    return Dump(j);
}

std::optional<UserMiscInfo> RecordJson::UserMiscInfoFromJson(std::string_view text) {
    Json j = Parse(text);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    UserMiscInfo m;
    auto ct = j.find("countryType");
    if (!GetInt(j, "tutoStep", m.tutoStep) || !GetBool(j, "sound", m.sound) || ct == j.end() ||
        !ct->is_string() || !GetBool(j, "koreanSpecialTuto", m.koreanSpecialTuto) ||
        !GetBool(j, "chineseSpecialTuto", m.chineseSpecialTuto) ||
        !GetInt(j, "visitedSelectLevel", m.visitedSelectLevel))
        return std::nullopt;
    // Any language with a known name passes here; unlike the dictionary readers, there is no
    // content language test.
    auto parsed = CountryTypeFromName(ct->get<std::string>());
    if (!parsed) return std::nullopt;
    m.countryType = *parsed;
    return m;
}

std::string RecordJson::CollectionToJson(const CollectionDic& dic) {
    Json j = Json::object();
    for (const auto& [ct, list] : dic) {
        // Starting from an explicit array writes a language without categories as [] rather than
        // null.
        Json arr = Json::array();
        for (const auto& c : list) {
            Json cj = Json::object();
            cj["name"] = c.name;
            cj["elementList"] = c.elementList;
            arr.push_back(std::move(cj));
        }
        j[CountryTypeName(ct)] = std::move(arr);
    }
    return Dump(j);
}

std::optional<CollectionDic> RecordJson::CollectionFromJson(std::string_view text) {
    Json j = Parse(text);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    CollectionDic out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto ct = CountryTypeFromName(it.key());
        if (!ct || !IsContentLanguage(*ct)) return std::nullopt;
        std::vector<Category> list;
        // A null member still enters the result, as a language with an empty list.
        if (!it.value().is_null()) {
            if (!it.value().is_array()) return std::nullopt;
            for (const auto& cj : it.value()) {
                if (!cj.is_object()) return std::nullopt;
                auto name = cj.find("name");
                auto words = cj.find("elementList");
                // elementList has to be present, though it may be null, which gives a category
                // without words.
                if (name == cj.end() || !name->is_string() || words == cj.end()) return std::nullopt;
                Category c;
                c.name = name->get<std::string>();
                if (!words->is_null()) {
                    if (!words->is_array()) return std::nullopt;
                    for (const auto& w : *words) {
                        if (!w.is_string()) return std::nullopt;
                        c.elementList.push_back(w.get<std::string>());
                    }
                }
                list.push_back(std::move(c));
            }
        }
        out[*ct] = std::move(list);
    }
    return out;
}
