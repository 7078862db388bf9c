#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "playerdata/records/DailyRecord.h"

// The compact JSON text of the daily records handed to the cloud under "Daily": one member per language,
// each {"days":[{"date":"2027-01-04","seconds":83,"hints":1},...]}.
class DailyJson {
public:
    // The "Daily" text.
    static std::string ToJson(const DailyDic& dic);
    // Reads a "Daily" text, which comes from outside: a language whose record is of the wrong shape or
    // unusable is left out and told to `problem`; nothing when no language reads. Never throws.
    static std::optional<DailyDic> FromJson(std::string_view text,
                                            const std::function<void(const std::string&)>& problem = {});
};
