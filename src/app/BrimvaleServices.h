#pragma once
#include <memory>
#include <string>

#include "frame/GameServices.h"

class Runtime;
class FileSystem;
class Settings;
class Localization;
class StageMapManager;
class CollectingManager;
class PlayerPrefsManager;

// The real services of a game run: settings, the localisation tables, the stage maps and word
// catalogues of the content folder, and the local player store on the data folder.
// Construction reads every content file and starts the store; a broken content file throws
// with a message naming the file and line.
class BrimvaleServices : public GameServices {
public:
    explicit BrimvaleServices(Runtime& rt);
    ~BrimvaleServices() override;

    void StoreCountry(CountryType ct, bool isSaveWithCloud) override;
    CountryType StoredCountry() override;
    void SwitchCollection(CountryType ct) override;
    void SwitchStageMaps(CountryType ct) override;
    void SetInterfaceLanguage(const std::string& code) override;
    std::string LookUp(const std::string& key) override;
    bool SoundSetting() override;
    StageLevel LastStageLevel() override;

    PlayerPrefsManager& store() { return *store_; }
    StageMapManager& stageMaps() { return *stageMaps_; }
    CollectingManager& collection() { return *collection_; }
    Localization& localization() { return *localization_; }

private:
    Runtime& runtime_;
    std::unique_ptr<FileSystem> fs_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Localization> localization_;
    std::unique_ptr<StageMapManager> stageMaps_;
    std::unique_ptr<CollectingManager> collection_;
    std::unique_ptr<PlayerPrefsManager> store_;
};
