#include "frame/StageTitle.h"

#include "base/CountryType.h"
#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "platform/core/Runtime.h"
#include "platform/services/Texts.h"
#include "platform/ui/Text.h"

namespace {
// The first stage that starts counting again, as a big stage.
constexpr int kBigFrom = 10;

// Byte offset of the last UTF-8 character of `s` (0 for an empty text).
size_t LastCharStart(const std::string& s) {
    size_t i = s.size();
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) break;
    }
    return i;
}
} // namespace

bool ChineseStagePhone(const CountryManager& country) {
    CountryType ct = country.GetCountryBySystemLanguage();
    return ct == CountryType::SimpleChniese || ct == CountryType::TraditionalChniese;
}

std::string StageTitle(int stageIdx, bool chinesePhone, StageTitlePlace place, Text& text) {
    if (stageIdx < kBigFrom) return GameUtil::GetFormatedTextValue("stageTitle", stageIdx + 1, &text);
    std::string title = GameUtil::GetFormatedTextValue("stageTitle", stageIdx - (kBigFrom - 1), &text);
    if (chinesePhone) {
        title.insert(LastCharStart(title), text.runtime().services.Get<Texts>().Get("big"));
        return title;
    }
    if (place == StageTitlePlace::Alone) return GameUtil::GetTextValue("big", &text) + " " + title;
    return title;
}
