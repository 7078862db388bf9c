#include "stageselect/StageInfoView.h"

#include "base/CountryType.h"
#include "frame/CountryManager.h"
#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "gameui/GameContext.h"
#include "platform/anim/TweenManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/services/Texts.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/StageMapManager.h"

namespace {
// The first stage that starts counting again, with the badge.
constexpr int kBigFrom = 10;

bool ChinesePhone(const CountryManager& country) {
    CountryType ct = country.GetCountryBySystemLanguage();
    return ct == CountryType::SimpleChniese || ct == CountryType::TraditionalChniese;
}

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

Object* StageInfoView::Badge() const {
    if (bigBadge) return bigBadge.get();
    return bigText ? bigText->object() : nullptr;
}

void StageInfoView::InitStageInfoView(int startStageIdx) {
    isChinese = ChinesePhone(GameContext::Of(runtime()).country);
    if (Object* badge = Badge()) {
        badge->SetActive(!isChinese);
        badge->rect().localScale = {0, 0, 1};
    }
    if (Text* t = bigText.get()) t->text = GameUtil::GetTextValue("big", t);
    curStageIdx = startStageIdx;
    ChangeTextColor(startStageIdx);
}

std::string StageInfoView::StageTitle(int stageIdx, bool isChinese, Text& text) {
    if (stageIdx < kBigFrom) return GameUtil::GetFormatedTextValue("stageTitle", stageIdx + 1, &text);
    std::string title = GameUtil::GetFormatedTextValue("stageTitle", stageIdx - (kBigFrom - 1), &text);
    if (isChinese) title.insert(LastCharStart(title), text.runtime().services.Get<Texts>().Get("big"));
    return title;
}

int StageInfoView::ProgressCount(GameContext& game, int stageIdx) {
    StageLevel last = game.store.GetLastStageLevel();
    if (last.stageIdx < stageIdx) return 0;
    if (last.stageIdx == stageIdx) return last.levelIdx;
    return game.stageMaps.GetStageLevelCount(stageIdx);
}

std::string StageInfoView::ProgressText(GameContext& game, int stageIdx) {
    const int count = ProgressCount(game, stageIdx);
    const int total = game.stageMaps.GetStageLevelCount(stageIdx);
    return "<color=white>" + std::to_string(count) +
           "</color><color=" + GameColor::GetTheme(stageIdx).textColor + ">/" + std::to_string(total) +
           "</color>";
}

void StageInfoView::ChangeTextColor(int stageIdx) {
    Object* badge = Badge();
    TweenManager& tweens = *runtime().tweens;
    if (badge) tweens.Complete(badge);
    if (Text* t = stageNameText.get()) t->text = StageTitle(stageIdx, isChinese, *t);
    if (badge && !isChinese) {
        if (stageIdx < kBigFrom)
            tweens.Scale(badge, 0.f, kBadgeShrinkSeconds).SetEase(Ease::InSine);
        else
            tweens.Scale(badge, 1.f, kBadgeGrowSeconds).SetEase(Ease::OutBack);
    }
    if (Text* t = stageProgressText.get()) t->text = ProgressText(GameContext::Of(runtime()), stageIdx);
}
