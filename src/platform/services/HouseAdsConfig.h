#pragma once

class Settings;

// How the house videos run: their length, the per-placement daily cap and pacing, and how long the
// next video takes to "load" after one was shown.
struct HouseAdsConfig {
    float videoSeconds = 15;
    int dailyCapPerPlacement = 5;
    int pacingSeconds = 0;
    float loadSeconds = 2;
    // The "ads" block of the settings; members it lacks keep these defaults.
    static HouseAdsConfig FromSettings(const Settings& settings);
};
