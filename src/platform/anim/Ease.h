#pragma once
#include <optional>
#include <string_view>

// Ease curves with the standard Penner formulas, as functions of progress t (0 at the start,
// 1 at the end). Values outside 0 … 1 are not clamped.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce
};

// The eased progress for t.
float EaseValue(Ease ease, float t);
// Looks an ease up by its name ("OutBack", "InOutSine"); nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
// The name of an ease.
const char* EaseName(Ease ease);
