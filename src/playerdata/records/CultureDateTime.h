#pragma once
#include <optional>
#include <string>

#include "platform/storage/DateTime.h"

// Date-times in a device culture's general form (short date, long time), through ICU.
class CultureDateTime {
public:
    // `dt` as the culture (an ICU locale id such as "ko_KR" or "en-US") writes it.
    static std::string FormatGeneral(const DateTime& dt, const std::string& culture);
    // Parses a culture-written date-time back as local time; nothing when no form of the culture fits.
    static std::optional<DateTime> ParseGeneral(const std::string& text, const std::string& culture);
};
