#include "frame/GameUtil.h"

#include "frame/ChallengingLevel.h"
#include "frame/CountryManager.h"
#include "frame/GlobalValue.h"
#include "platform/core/Runtime.h"
#include "platform/services/Texts.h"
#include "platform/text/ArabicShaper.h"
#include "platform/ui/Text.h"

namespace {
bool ArabicPhone() { return CountryManager::Instance()->systemLanguage() == SystemLanguage::Arabic; }
} // namespace

std::string GameUtil::GetTextValue(const std::string& key, Text* text) {
    std::string s = Runtime::Current().services.Get<Texts>().Get(key);
    if (text) text->font = CountryManager::Instance()->GetCurrFont(s);
    // Right-to-left, joined forms; plain texts drop the diacritics and use Eastern Arabic digits.
    if (ArabicPhone()) return ArabicShaper::Shape(s, ArabicShaper::Mode::Plain);
    return s;
}

std::string GameUtil::GetFormattedTextValue(const std::string& key, int value, Text* text) {
    std::string s = Runtime::Current().services.Get<Texts>().Get(key);
    std::string num = std::to_string(value);
    for (size_t at = s.find("XX"); at != std::string::npos; at = s.find("XX", at + num.size()))
        s.replace(at, 2, num);
    if (text) text->font = CountryManager::Instance()->GetCurrFont(s);
    // Formatted texts keep the diacritics and the Western digits of the number.
    if (ArabicPhone()) return ArabicShaper::Shape(s, ArabicShaper::Mode::Formatted);
    return s;
}

bool GameUtil::IsSelectLanguegePackCountry(CountryType ct) {
    return ct == CountryType::Korean || ct == CountryType::Japanese;
}

int GameUtil::GetNormalizedWidth() {
    const Device& d = Runtime::Current().device;
    return static_cast<int>(static_cast<float>(d.screenWidth) / static_cast<float>(d.screenHeight) * 1280.f);
}

float GameUtil::GetScaleMatch() {
    const Device& d = Runtime::Current().device;
    return static_cast<float>(d.screenWidth) / static_cast<float>(d.screenHeight) < 0.55f ? 0.f : 1.f;
}

bool GameUtil::IsIphoneX() {
    const Device& d = Runtime::Current().device;
    static const int sizes[][2] = {{1125, 2436}, {828, 1792},  {1242, 2688},
                                   {1080, 2340}, {1170, 2532}, {1284, 2778}};
    for (auto& s : sizes)
        if (d.screenWidth == s[0] && d.screenHeight == s[1]) return true;
    return false;
}

bool GameUtil::IsLastStage() {
    StageLevel last = Runtime::Current().services.Get<ChallengingLevel>().LastStageLevel();
    const GlobalValue& gv = GlobalValue::Run();
    return gv.currStageIdx == last.stageIdx && gv.currLevelIdx == last.levelIdx;
}

TutorialStep GameUtil::IsTutorialLevel(StageLevel sl) {
    CountryType ct = CountryManager::Instance()->currCountryType();
    auto at = [ct](const std::map<CountryType, StageLevel>& table, StageLevel s) {
        auto it = table.find(ct);
        return it != table.end() && it->second == s;
    };
    const GlobalValue& gv = GlobalValue::Run();
    if (at(gv.tuto1, sl)) return TutorialStep::FirstStart;
    if (at(gv.tuto2, sl)) return TutorialStep::TwoWordGen;
    if (at(gv.tuto3, sl)) return TutorialStep::NoMatch;
    return TutorialStep::AllClear;
}

bool GameUtil::IsShowNativeReview(StageLevel lastStage) {
    return lastStage == StageLevel{0, 30} || lastStage == StageLevel{4, 0} || lastStage == StageLevel{10, 6};
}
