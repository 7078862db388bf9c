#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// The one reader of JSON text that comes from outside the program (save files, cloud values, settings,
// content, downloads). The depth limit is enforced while parsing, so a hostile text nested a million
// levels deep stops at the limit and no tree deeper than it is ever built, copied or printed.
namespace JsonText {

// How much a text may hold.
struct Limits {
    size_t maxBytes = 8u << 20;
    int maxDepth = 32;
};

// Why a text gave no document.
struct Failure {
    // "cut short after N bytes", "not JSON (syntax error at byte N)", "not JSON (a number out of range)",
    // "nested deeper than N levels", "larger than N bytes".
    std::string why;
    // Where the parse stopped (0 when it never started).
    std::size_t byte = 0;
};

// The document of `text`; nothing when it is larger or deeper than `limits`, or not JSON, and then
// `failure` (when given) says why.
std::optional<nlohmann::json> Parse(std::string_view text, Failure* failure = nullptr, Limits limits = {});
// The same, keeping the members in the order of the text.
std::optional<nlohmann::ordered_json> ParseOrdered(std::string_view text, Failure* failure = nullptr,
                                                   Limits limits = {});

} // namespace JsonText
