#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "crosspromotion/CrossPromoType.h"
#include "platform/core/Math.h"

namespace NewCrossPromotion {

// The parsed promotion list: the apps this app may promote, per kind, in list order.
using CrossAppDic = std::map<CrossPromoType, std::vector<std::string>>;

// How reading a promotion list went: `ok` false when it stopped at a malformed line (1-based).
struct PromoListResult {
    bool ok = true;
    size_t stopLine = 0;
    std::vector<std::string> skippedUnsafe; // names refused as path segments, in list order
};

// Reads "promote_list.txt" into `dic` (which holds the kinds to fill): a line with a hyphen is a
// header naming a kind from its second character on; any other line is an app name appended to
// the current kind, except this app's own name and names unsafe as a path segment. A name before
// any header or a header naming no kind stops the reading there, keeping what was filled.
PromoListResult ParsePromoList(std::string_view text, const std::string& myAppName, CrossAppDic& dic);

// True when `name` may become one path segment of an address: no "/", "\", ".." or control characters.
bool IsSafeAppName(std::string_view name);

// Percent-encodes everything but unreserved characters (RFC 3986), for one path segment.
std::string PercentEncode(std::string_view segment);

// The two store links of "app_link.txt": exactly two lines (Android, then iOS), each an address
// the platform would open; nothing otherwise.
std::optional<std::pair<std::string, std::string>> ReadAppLink(std::string_view text);

// A text of the catalogue shown to the player, cut to at most `maxCodePoints` code points (the last
// one an ellipsis when cut), never inside a UTF-8 sequence: a name of 60,000 characters froze the
// screen that laid it out.
std::string CapText(std::string_view text, size_t maxCodePoints);

// The longest app name we show, in code points: the stores allow 30 to 50.
inline constexpr size_t kMaxAppNameCodePoints = 64;

// A colour code without "#": 3, 4, 6 or 8 hexadecimal digits (RGB, RGBA, RRGGBB, RRGGBBAA).
std::optional<Color> ReadPlayColor(std::string_view code);

} // namespace NewCrossPromotion
