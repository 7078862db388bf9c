#pragma once
#include <string>

class CountryManager;
class Text;

// Where a stage's name is shown: beside the stage select's "big" badge, or on its own.
enum class StageTitlePlace { BesideBadge, Alone };

// Whether the phone's language is Chinese, whose stage names carry "big" inside the title, never on a badge.
bool ChineseStagePhone(const CountryManager& country);

// The name of stage `stageIdx` for `text`, whose font it sets: "Stage 1" to "Stage 10", then counting
// from 1 again as big stages. A big stage's "big" goes before the title's last character on a Chinese
// phone, is left to the badge beside it, or leads the name where there is no badge.
std::string StageTitle(int stageIdx, bool chinesePhone, StageTitlePlace place, Text& text);
