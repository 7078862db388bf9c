/*
 * Reads the house video numbers from the "ads" settings and forces each into a range its field can
 * hold. A missing or non-numeric member falls back to the default in HouseAdsConfig.
 */
#include "platform/services/HouseAdsConfig.h"

#include <algorithm>
#include <limits>

#include "platform/storage/Settings.h"

HouseAdsConfig HouseAdsConfig::FromSettings(const Settings& settings) {
    HouseAdsConfig c;
    const nlohmann::json& ads = settings.Root().value("ads", nlohmann::json::object());
    // Within what the fields hold: 1e300 would not fit an int (undefined behaviour, not a cap).
    auto number = [&](const char* key, double def) {
        auto it = ads.find(key);
        const double v = it != ads.end() && it->is_number() ? it->get<double>() : def;
        return std::min(v, double(std::numeric_limits<int>::max()));
    };
    // A video lasts at least one second, while the others may be zero. A daily cap of -3 becomes
    // 0, which blocks every show, and 1e300 becomes 2147483647.
    c.videoSeconds = float(std::max(1.0, number("houseVideoSeconds", c.videoSeconds)));
    c.dailyCapPerPlacement = int(std::max(0.0, number("dailyCapPerPlacement", c.dailyCapPerPlacement)));
    c.pacingSeconds = int(std::max(0.0, number("pacingSeconds", c.pacingSeconds)));
    c.loadSeconds = float(std::max(0.0, number("loadSeconds", c.loadSeconds)));
    return c;
}
