/*
 * Builds the one-line log text of the ad counters, leaving the culture-dependent date to
 * CultureDateTime.
 */
#include "playerdata/records/AdVideoInfo.h"

#include "playerdata/records/CultureDateTime.h"

std::string AdVideoInfo::ToText(const std::string& culture) const {
    return std::string("isFIrst: ") + (isFirstShowAd ? "True" : "False") + ", adCNT " +
           std::to_string(todayAdCount) +
           ", resetTime: " + CultureDateTime::FormatGeneral(resetTime, culture);
}
