#pragma once
#include "base/CountryType.h"

// The two settings the player keeps in the local store: the content language and the sound switch.
class PlayerSettingsStore {
public:
    virtual ~PlayerSettingsStore() = default;
    // The stored content language; None when nothing is stored yet.
    virtual CountryType StoredCountry() = 0;
    // Stores the content language, and sends it to the cloud when asked.
    virtual void StoreCountry(CountryType ct, bool isSaveWithCloud) = 0;
    // The stored sound switch.
    virtual bool SoundSetting() = 0;
};
