#pragma once
#include <cstdint>
#include <string>

#include "platform/storage/DateTime.h"

// The rewarded-video counters of the current period.
struct AdVideoInfo {
    bool isFirstShowAd = true;
    int32_t todayAdCount = 0;
    DateTime resetTime{};

    // The default counters: first view pending, none watched, the period ending `coolTimeHours` after `now`.
    static AdVideoInfo Fresh(const DateTime& now, int coolTimeHours = 24) {
        return AdVideoInfo{true, 0, now.AddHours(coolTimeHours)};
    }
    // The log form "isFIrst: True, adCNT 3, resetTime: <date-time in the culture's general format>".
    std::string ToText(const std::string& culture) const;
    // Equal field by field.
    bool operator==(const AdVideoInfo&) const = default;
};
