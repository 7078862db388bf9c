#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace NewCrossPromotion {

// The kinds of promotion; their names are also catalogue folder names and list headers.
enum class CrossPromoType { none = 0, inter = 1, banner = 2, banner_icon = 3, banner_video = 4, video = 5 };

// The kind's name as spelled in the catalogue.
std::string_view CrossPromoTypeName(CrossPromoType t);
// The kind named exactly `name` (case matters), or nothing.
std::optional<CrossPromoType> CrossPromoTypeFromName(std::string_view name);

} // namespace NewCrossPromotion
