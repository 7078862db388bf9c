#pragma once
#include <string>

#include "base/CountryType.h"
#include "base/StageLevel.h"

// The frame's narrow door to the rooms that keep per-language state: the player store, the word
// collection, the stage maps and the localisation tables. The game's boot code installs the real
// implementation; until then the plain one below keeps the language in memory and returns keys.
class GameServices {
public:
    virtual ~GameServices() = default;
    // Stores the content language (and sends it to the cloud when asked).
    virtual void StoreCountry(CountryType ct, bool isSaveWithCloud);
    // The stored content language; None when nothing is stored.
    virtual CountryType StoredCountry();
    // Switches the word collection to a language.
    virtual void SwitchCollection(CountryType) {}
    // Switches the stage maps to a language.
    virtual void SwitchStageMaps(CountryType) {}
    // Selects the interface language of the tables.
    virtual void SetInterfaceLanguage(const std::string& code) { code_ = code; }
    // The text of a key in the current interface language.
    virtual std::string LookUp(const std::string& key) { return key; }
    // Start-up calls into services of their own rooms: local notifications, the cloud, the
    // rewarded-video buttons and the cross-promotion download.
    virtual void StartNotifications() {}
    virtual void StartCloud() {}
    virtual void ResetCoinAdButtons() {}
    virtual void StartCrossPromotion() {}
    // The challenging level (stored furthest level) of the current content language.
    virtual StageLevel LastStageLevel() { return {}; }
    // The stored sound setting.
    virtual bool SoundSetting() { return true; }
    // The back key's first steps: the setting tutorial, the cross-promotion views, the popups.
    // True when one of them took the key.
    virtual bool CloseOverlayByBack() { return false; }

    // The installed services (the plain ones when none was installed).
    static GameServices& Get();
    // Installs services; nullptr goes back to the plain ones. The caller keeps ownership.
    static void Install(GameServices* services);

protected:
    std::string code_ = "en";
    CountryType stored_ = CountryType::None;
};
