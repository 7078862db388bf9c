#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/core/Math.h"

class Runtime;

// The three colour themes, in table order.
enum class ColorType : int32_t { Orange = 0, Blue = 1, Pink = 2 };

// One stage's colours. A theme is copied when passed around, but its colour arrays stay shared
// with the table (as the screens expect), so writing into an array of a copy writes the table.
struct StageTheme {
    Color bg;
    std::shared_ptr<std::array<Color, 3>> buttons;
    std::shared_ptr<std::array<Color, 2>> lvButtons;
    Color lvButtonDisableText;
    Color card;
    Color box;
    Color boxDropShadow;
    Color ansHint;
    Color coinShadow;
    Color collecting;
    std::shared_ptr<std::array<Color, 3>> result;
    std::shared_ptr<std::array<Color, 2>> resultParticle;
    Color towerGradient;
    Color ribbon;
    std::shared_ptr<std::array<Color, 2>> startBtnDisable;
    std::string textColor;

    StageTheme() = default;
    StageTheme(Color bg, std::array<Color, 3> buttons, std::array<Color, 2> lvButtons,
               Color lvButtonDisableText, Color card, Color box, Color boxDropShadow, Color ansHint,
               Color coinShadow, Color collecting, std::array<Color, 3> result,
               std::array<Color, 2> resultParticle, Color towerGradient, Color ribbon,
               std::array<Color, 2> startBtnDisable, std::string textColorHex);
};

// The theme table and its lookups.
struct GameColor {
    // The three themes, built once before first use.
    static const std::array<StageTheme, 3>& stagesColor();
    // The theme of a stage: stage index modulo 3 (negative indices wrap the same way).
    static StageTheme GetTheme(int stageIdx);
    // The theme of the stage the run's flow is at.
    static StageTheme GetCurrTheme(Runtime& rt);
    // Parses "RRGGBB" or "RRGGBBAA", with "#" or "0x" anywhere removed first. A text that is too
    // short or not hexadecimal gives opaque white, so a bad colour never hides an element.
    static Color hexToColor(std::string hex);
};
