#include "app/BrimvaleServices.h"

#include <string_view>

#include "app/ShippedContentNote.h"
#include "cloud/CloudServiceManager.h"
#include "frame/CountryManager.h"
#include "platform/core/Runtime.h"
#include "platform/device/LinkPolicy.h"
#include "platform/log/Log.h"
#include "platform/services/CloudBackends.h"
#include "platform/services/Texts.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/PosixFileSystem.h"
#include "platform/storage/Settings.h"
#include "platform/text/Localization.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/ContentCheckRecord.h"
#include "puzzle/model/ContentChecker.h"
#include "puzzle/model/StageMapManager.h"
#include "puzzle/model/TutorialLevels.h"
#include "reminders/NotificationManager.h"
#include "rewards/ADManager.h"

// The localisation tables as the run's interface texts.
class LocalizationTexts : public Texts {
public:
    explicit LocalizationTexts(Localization& l) : l_(l) {}
    void SetLanguage(const std::string& code) override { l_.SetLanguage(code); }
    std::string Get(const std::string& key) override { return l_.Get(key); }

private:
    Localization& l_;
};

namespace {
void ToLog(std::string_view line) { Log::Info(line); }
} // namespace

BrimvaleServices::BrimvaleServices(Runtime& rt) : rt_(rt) {
    const std::string content = rt.device.contentPath;
    files_ = rt.services.Find<FileSystem>();
    if (!files_) {
        fs_ = std::make_unique<PosixFileSystem>();
        files_ = fs_.get();
    }
    // Content that can't be played stops the start here, before the store writes a byte of the data folder.
    // Content byte for byte the same as a check passed on, as the data folder's note says, is not checked
    // again; the first start on any content checks it.
    ContentCheckRecord record(*files_, rt.device.persistentDataPath);
    // Each stage file is read once: the digest's read goes on to the check, or to the stage maps.
    StageMapManager::Texts stageTexts;
    std::string anyCulture;
    const std::optional<std::string> digest =
        ContentCheckRecord::Digest(content, rt.device.languageTag, &stageTexts, &anyCulture);
    // The content the game was built with passed the same check when it was built, for every culture.
    const bool builtWith =
        digest && !std::string_view(ShippedContentNote()).empty() && anyCulture == ShippedContentNote();
    const bool knownGood = builtWith || (digest && record.Holds(*digest));
    ContentChecker::ParsedLevels checked;
    if (builtWith) {
        Log::Info("content the game was built with, checked by the build: not checked again");
    } else if (knownGood) {
        Log::Info("content unchanged since its check passed: not checked again");
    } else {
        Log::Info("content not seen passing its check on this data folder: checking it");
        checked = ContentChecker::CheckAtStart(content, rt.device.languageTag, std::move(stageTexts));
        stageTexts.clear();
    }
    settings_ =
        std::make_unique<Settings>(Settings::Load(content + "/settings.json", Settings::UserSettingsPath()));
    // Links lead only where the settings say: the stores and the pages they name.
    rt.device.links = LinkPolicy::FromSettings(*settings_);
    localization_ =
        std::make_unique<Localization>(Localization::LoadFolder(content + "/localization", ToLog));
    texts_ = std::make_unique<LocalizationTexts>(*localization_);
    // Content is upper-cased with the rules of the device's language (a Turkish phone capitalises i as İ),
    // never with the process's locale.
    stageMaps_ = std::make_unique<StageMapManager>(content, rt.device.languageTag, ToLog);
    // The check has just parsed every stage file the same way: its levels are taken, not parsed again.
    for (auto& [ct, levels] : checked)
        stageMaps_->Adopt(ct, std::move(levels));
    for (auto& [ct, texts] : stageTexts)
        stageMaps_->AdoptTexts(ct, std::move(texts));
    // The tutorial places are content too: read once per run from the one shipped file.
    tutorials_ = std::make_unique<TutorialLevels>(TutorialLevels::Load(content));
    collection_ = std::make_unique<CollectingManager>(content, rt.device.languageTag, ToLog);

    PlayerPrefsEnv env;
    // The content language is the run's country manager's, made by the boot after these services.
    env.currentCountry = [&rt] { return rt.services.Get<CountryManager>().currCountryType(); };
    env.stageCount = [this](CountryType ct) { return stageMaps_->GetStageCnt(ct); };
    env.catalogue = [this](CountryType ct) {
        std::vector<Category> out;
        auto it = collection_->collectDic.find(ct);
        if (it != collection_->collectDic.end())
            for (auto& c : it->second)
                out.push_back({c.categoryName, c.words});
        return out;
    };
    env.culture = [&rt] { return rt.device.languageTag; };
    env.now = [&rt] { return rt.device.clock.NowLocal(); };
    // Leaving the app schedules the reminders; coming back withdraws them.
    env.scheduleReminders = [&rt] {
        NotificationManager::CancelAll(rt);
        NotificationManager::SetLocalPushes(rt);
    };
    env.cancelReminders = [&rt] { NotificationManager::CancelAll(rt); };
    // Every save of the store is mirrored; the manager decides whether it goes out.
    env.cloudSave = [this](std::string_view key, std::string_view json) {
        if (cloud_) cloud_->SaveToCloudStore(std::string(key), std::string(json));
    };
    // Kept until a screen can show them: the store may speak while it starts, before any screen.
    env.notice = [this](StoreNotice kind, const std::string& detail) { notices_.emplace_back(kind, detail); };
    // Settings and content are known good; the folder is ours before the store reads or writes it, and
    // a second game on the same folder stops here having written nothing.
    folderLock_ = std::make_unique<DataFolderLock>(*files_, rt.device.persistentDataPath);
    // Noted only once the folder is ours; a note that can't be written means the next start checks again.
    if (digest && !knownGood && !record.Record(*digest))
        Log::Warn("the content check's note could not be written: the next start checks again");
    store_ = std::make_unique<PlayerPrefsManager>(*files_, rt.device.persistentDataPath, *settings_, env);

    ServiceRegistry& s = rt.services;
    CloudKeyValueStore* cloudStore = s.Find<CloudKeyValueStore>();
    if (!cloudStore) {
        ownCloud_ = MakeCloudStore(*settings_, rt.device.persistentDataPath, rt.work.completions(), ToLog);
        cloudStore = ownCloud_.get();
        s.Provide<CloudKeyValueStore>(*cloudStore);
    }
    cloud_ = std::make_unique<CloudServiceManager>(
        rt, *cloudStore, *store_, [this](CountryType ct) { return stageMaps_->GetStageCnt(ct); });
    s.Provide<CloudServiceManager>(*cloud_);
    s.Provide<Settings>(*settings_);
    s.Provide<Texts>(*texts_);
    s.Provide<Localization>(*localization_);
    s.Provide<StageMapManager>(*stageMaps_);
    s.Provide<CollectingManager>(*collection_);
    s.Provide<PlayerPrefsManager>(*store_);
    s.Provide<PlayerSettingsStore>(*this);
    s.Provide<LanguageContent>(*this);
    s.Provide<ChallengingLevel>(*this);
    s.Provide<TutorialPlaces>(*this);
}

BrimvaleServices::~BrimvaleServices() = default;

CountryType BrimvaleServices::StoredCountry() { return store_->GetCountryType(); }
void BrimvaleServices::StoreCountry(CountryType ct, bool isSaveWithCloud) {
    store_->SetCountryType(ct, isSaveWithCloud);
}
bool BrimvaleServices::SoundSetting() { return store_->GetSoundSetting(); }
void BrimvaleServices::SwitchTo(CountryType ct) {
    collection_->ChangeCurrCountryCollectList(ct);
    // A stage's levels are parsed when it is first opened: the start with many levels reads, not parses.
    stageMaps_->OpenStageMap(ct);
}
StageLevel BrimvaleServices::LastStageLevel() { return store_->GetLastStageLevel(); }
TutorialStep BrimvaleServices::TutorialAt(CountryType ct, StageLevel sl) {
    const int32_t at = tutorials_->TutorialAt(ct, sl);
    return at < 0 ? TutorialStep::AllClear : static_cast<TutorialStep>(at);
}
void BrimvaleServices::OnFirstSplash() {
    NotificationManager::InitNotification(rt_);
    cloud_->InitCloudServiceManager();
}
void BrimvaleServices::OnStartScreen() { rt_.services.Get<ADManager>().ResetCoinAdButtons(); }
