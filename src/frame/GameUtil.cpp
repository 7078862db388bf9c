#include "frame/GameUtil.h"

#include "frame/CountryManager.h"
#include "frame/GameServices.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"

std::string GameUtil::GetTextValue(const std::string& key, Text* text) {
    std::string s = GameServices::Get().LookUp(key);
    if (text) text->font = CountryManager::Instance()->GetCurrFont(s);
    return s;
}

std::string GameUtil::GetFormatedTextValue(const std::string& key, int value, Text* text) {
    std::string s = GameServices::Get().LookUp(key);
    std::string num = std::to_string(value);
    for (size_t at = s.find("XX"); at != std::string::npos; at = s.find("XX", at + num.size()))
        s.replace(at, 2, num);
    if (text) text->font = CountryManager::Instance()->GetCurrFont(s);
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
