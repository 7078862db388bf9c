#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/ChallengingLevel.h"
#include "frame/LanguageContent.h"
#include "frame/PlayerSettingsStore.h"
#include "frame/StartupParticipant.h"
#include "frame/TutorialPlaces.h"
#include "playerdata/records/StoreNotice.h"

class Runtime;
class FileSystem;
class DataFolderLock;
class Settings;
class Localization;
class StageMapManager;
class CollectingManager;
class PlayerPrefsManager;
class LocalizationTexts;
class CloudKeyValueStore;
class CloudServiceManager;
struct TutorialLevels;

// The game's own services of a run: settings, the localisation tables, the stage maps, tutorial places
// and word catalogues of the content folder, and the local player store on the data folder.
// Construction reads every content file, starts the store and installs each piece in the run's
// registry under its narrow interface; a broken content file throws with a message naming the file
// and line. It lives exactly as long as the run (the registry owns it and lets it go last).
class BrimvaleServices : public PlayerSettingsStore,
                         public LanguageContent,
                         public ChallengingLevel,
                         public TutorialPlaces,
                         public StartupParticipant {
public:
    explicit BrimvaleServices(Runtime& rt);
    ~BrimvaleServices() override;

    CountryType StoredCountry() override;
    void StoreCountry(CountryType ct, bool isSaveWithCloud) override;
    bool SoundSetting() override;
    void SwitchTo(CountryType ct) override;
    StageLevel LastStageLevel() override;
    TutorialStep TutorialAt(CountryType ct, StageLevel sl) override;
    void OnFirstSplash() override;
    // The splash and the loading screen start with no free-coin buttons.
    void OnStartScreen() override;

    // What the store told the player since the last call, in order (start-up's notices included).
    std::vector<std::pair<StoreNotice, std::string>> TakeNotices() { return std::exchange(notices_, {}); }

private:
    Runtime& rt_;
    std::vector<std::pair<StoreNotice, std::string>> notices_;
    // The host's file system when it brings one (a test's failing disk), else our own.
    FileSystem* files_ = nullptr;
    std::unique_ptr<FileSystem> fs_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Localization> localization_;
    std::unique_ptr<LocalizationTexts> texts_;
    std::unique_ptr<StageMapManager> stageMaps_;
    std::unique_ptr<TutorialLevels> tutorials_;
    std::unique_ptr<CollectingManager> collection_;
    std::unique_ptr<DataFolderLock> folderLock_; // held until after the store is gone
    std::unique_ptr<PlayerPrefsManager> store_;
    std::unique_ptr<CloudKeyValueStore> ownCloud_; // the settings' backend when the host brings none
    std::unique_ptr<CloudServiceManager> cloud_;
};
