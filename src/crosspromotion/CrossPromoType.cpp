/*
 * Maps promotion kinds to their catalogue names and back through one table, so both directions
 * agree; a new kind needs a row there, or its name reads as "none" and cannot be looked up.
 */
#include "crosspromotion/CrossPromoType.h"

#include <array>
#include <utility>

namespace NewCrossPromotion {

namespace {
constexpr std::array<std::pair<CrossPromoType, std::string_view>, 6> kNames{{
    {CrossPromoType::none, "none"},
    {CrossPromoType::inter, "inter"},
    {CrossPromoType::banner, "banner"},
    {CrossPromoType::banner_icon, "banner_icon"},
    {CrossPromoType::banner_video, "banner_video"},
    {CrossPromoType::video, "video"},
}};
} // namespace

std::string_view CrossPromoTypeName(CrossPromoType t) {
    for (const auto& [type, name] : kNames)
        if (type == t) return name;
    return "none";
}

std::optional<CrossPromoType> CrossPromoTypeFromName(std::string_view name) {
    for (const auto& [type, n] : kNames)
        if (n == name) return type;
    return std::nullopt;
}

} // namespace NewCrossPromotion
