#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The content language: which puzzles, stage maps, collection and progress the player is on.
enum class CountryType : int32_t {
    None = 0,
    English = 1,
    Korean = 2,
    Japanese = 3,
    SimpleChniese = 4,
    TraditionalChniese = 5
};

// The five content languages in value order (arrays per language are indexed by value - 1).
inline constexpr std::array<CountryType, 5> kContentLanguages = {
    CountryType::English, CountryType::Korean, CountryType::Japanese, CountryType::SimpleChniese,
    CountryType::TraditionalChniese};

// The enumeration name of a value ("English", "SimpleChniese"); "None" for anything outside the five.
inline const char* CountryTypeName(CountryType ct) {
    switch (ct) {
    case CountryType::English:
        return "English";
    case CountryType::Korean:
        return "Korean";
    case CountryType::Japanese:
        return "Japanese";
    case CountryType::SimpleChniese:
        return "SimpleChniese";
    case CountryType::TraditionalChniese:
        return "TraditionalChniese";
    default:
        return "None";
    }
}

// Parses an enumeration name back; nothing for an unknown name.
inline std::optional<CountryType> CountryTypeFromName(std::string_view name) {
    if (name == "None") return CountryType::None;
    for (CountryType ct : kContentLanguages)
        if (name == CountryTypeName(ct)) return ct;
    return std::nullopt;
}

// True for the five content languages (not None, not out-of-range values).
inline bool IsContentLanguage(CountryType ct) {
    return static_cast<int32_t>(ct) >= 1 && static_cast<int32_t>(ct) <= 5;
}
