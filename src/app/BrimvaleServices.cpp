#include "app/BrimvaleServices.h"

#include "frame/CountryManager.h"
#include "frame/GlobalValue.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/storage/PosixFileSystem.h"
#include "platform/storage/Settings.h"
#include "platform/text/Localization.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/CollectingManager.h"
#include "puzzle/model/StageMapManager.h"
#include "puzzle/model/TutorialLevels.h"

namespace {
void ToLog(std::string_view line) { Log::Info(line); }
} // namespace

BrimvaleServices::BrimvaleServices(Runtime& rt) : runtime_(rt) {
    const std::string content = rt.device.contentPath;
    fs_ = std::make_unique<PosixFileSystem>();
    settings_ =
        std::make_unique<Settings>(Settings::Load(content + "/settings.json", Settings::UserSettingsPath()));
    localization_ =
        std::make_unique<Localization>(Localization::LoadFolder(content + "/localization", ToLog));
    // Content is upper-cased with the rules of the device's language (a Turkish phone capitalises i as İ),
    // never with the process's locale.
    stageMaps_ = std::make_unique<StageMapManager>(content, rt.device.languageTag, ToLog);
    // The tutorial tables are content too: filled once per run from the one shipped file.
    const TutorialLevels tutorials = TutorialLevels::Load(content);
    for (const auto& [ct, at] : tutorials.byLanguage) {
        GlobalValue::tuto1[ct] = at[0];
        GlobalValue::tuto2[ct] = at[1];
        GlobalValue::tuto3[ct] = at[2];
    }
    collection_ = std::make_unique<CollectingManager>(content, rt.device.languageTag, ToLog);

    PlayerPrefsEnv env;
    env.currentCountry = [] { return CountryManager::Instance()->currCountryType(); };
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
    store_ = std::make_unique<PlayerPrefsManager>(*fs_, rt.device.persistentDataPath, *settings_, env);
    rt.SetService(stageMaps_.get());
    rt.SetService(collection_.get());
    rt.SetService(store_.get());
}

BrimvaleServices::~BrimvaleServices() {
    runtime_.SetService<PlayerPrefsManager>(nullptr);
    runtime_.SetService<CollectingManager>(nullptr);
    runtime_.SetService<StageMapManager>(nullptr);
}

void BrimvaleServices::StoreCountry(CountryType ct, bool isSaveWithCloud) {
    store_->SetCountryType(ct, isSaveWithCloud);
}
CountryType BrimvaleServices::StoredCountry() { return store_->GetCountryType(); }
void BrimvaleServices::SwitchCollection(CountryType ct) { collection_->ChangeCurrCountryCollectList(ct); }
void BrimvaleServices::SwitchStageMaps(CountryType ct) { stageMaps_->ChangeStageMap(ct); }
void BrimvaleServices::SetInterfaceLanguage(const std::string& code) { localization_->SetLanguage(code); }
std::string BrimvaleServices::LookUp(const std::string& key) { return localization_->Get(key); }
bool BrimvaleServices::SoundSetting() { return store_->GetSoundSetting(); }
StageLevel BrimvaleServices::LastStageLevel() { return store_->GetLastStageLevel(); }
