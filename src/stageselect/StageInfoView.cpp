/*
 * Fills in the selected stage's title, progress line and badge. InitStageInfoView settles the
 * language and hides the badge, then hands over to ChangeTextColor, which the strip calls again
 * when another stage is selected. Because ChangeTextColor reads the language flag set there,
 * InitStageInfoView has to run first.
 */
#include "stageselect/StageInfoView.h"

#include "base/CountryType.h"
#include "frame/CountryManager.h"
#include "frame/GameColor.h"
#include "frame/GameUtil.h"
#include "frame/StageTitle.h"
#include "gameui/GameContext.h"
#include "platform/anim/TweenManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/StageMapManager.h"

namespace {
// The first stage counted again as a big stage, which pops the badge up.
constexpr int kBigFrom = 10;
} // namespace

Object* StageInfoView::Badge() const {
    if (bigBadge) return bigBadge.get();
    return bigText ? bigText->object() : nullptr;
}

void StageInfoView::InitStageInfoView(int startStageIdx) {
    isChinese = ChineseStagePhone(GameContext::Of(runtime()).country);
    if (Object* badge = Badge()) {
        badge->SetActive(!isChinese);
        // Scale 0 lets the tween in ChangeTextColor grow the badge from nothing when the start
        // stage is already a big one; z stays 1.
        badge->rect().localScale = {0, 0, 1};
    }
    if (Text* t = bigText.get()) t->text = GameUtil::GetTextValue("big", t);
    curStageIdx = startStageIdx;
    ChangeTextColor(startStageIdx);
}

int StageInfoView::ProgressCount(GameContext& game, int stageIdx) {
    StageLevel last = game.store.GetLastStageLevel();
    // With the last level at stage 4, level 7, stage 5 gives 0, stage 4 gives 7 and stage 3 its
    // full level count.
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
    // Ends a badge tween still running from a quick earlier step, so two scale tweens never pull
    // at the badge together.
    if (badge) tweens.Complete(badge);
    if (Text* t = stageNameText.get())
        t->text = StageTitle(stageIdx, isChinese, StageTitlePlace::BesideBadge, *t);
    if (badge && !isChinese) {
        if (stageIdx < kBigFrom)
            tweens.Scale(badge, 0.f, kBadgeShrinkSeconds).SetEase(Ease::InSine);
        else
            tweens.Scale(badge, 1.f, kBadgeGrowSeconds).SetEase(Ease::OutBack);
    }
    if (Text* t = stageProgressText.get()) t->text = ProgressText(GameContext::Of(runtime()), stageIdx);
}
