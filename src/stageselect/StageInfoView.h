#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GameContext;
class Text;

// The selected stage's title, progress and "big" badge on the stage selection.
class StageInfoView : public Component {
public:
    Ref<Text> stageNameText;
    Ref<Text> stageProgressText;
    Ref<Text> bigText;
    // What the badge tweens scale: the pill that holds `bigText` (its own object when unset).
    Ref<Object> bigBadge;
    int curStageIdx = 0;
    bool isChinese = false;

    // How long the badge takes to pop up and to shrink away.
    static constexpr float kBadgeGrowSeconds = 0.4f;
    static constexpr float kBadgeShrinkSeconds = 0.2f;

    // Settles the language, hides the badge (scale 0) and shows stage `startStageIdx`.
    void InitStageInfoView(int startStageIdx);
    // Shows the title and progress of `stageIdx`; the badge pops up from the eleventh stage on.
    void ChangeTextColor(int stageIdx);

    // The progress line: cleared levels of `stageIdx` (white) over its level count (theme text colour).
    static std::string ProgressText(GameContext& game, int stageIdx);
    // Cleared levels of `stageIdx` measured against the challenging level.
    static int ProgressCount(GameContext& game, int stageIdx);

private:
    Object* Badge() const;
};
