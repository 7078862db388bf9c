#pragma once
#include "platform/core/Math.h"

class BasePopup;

// How much room a popup gets on a screen wider than a phone's column.
namespace PopupRoom {
// The width of the column a popup is laid out for, in canvas units.
inline constexpr float kColumn = 720;
// At most a 4 : 3 tablet's shorter side against a 16 : 9 phone's.
inline constexpr float kMostGrowth = 4.f / 3.f;
// Canvas units kept free between a grown popup and the screen's sides, and above and below it:
// the screens' top and bottom bars (the coins among them) stay in view.
inline constexpr float kSideMargin = 24;
inline constexpr float kBarMargin = 150;

// The scale for a popup on a canvas of `canvas` units whose drawing reaches `up`, `down`, `left` and
// `right` units from its centre: it grows with the screen's shorter side past the column, up to the
// margins and `kMostGrowth`; never below 1, so phones keep it as built.
float Growth(Vec2 canvas, float up, float down, float left, float right);

// Scales a fixed-size popup to the room of its screen, measured from what it draws now.
void Fit(BasePopup& popup);
} // namespace PopupRoom
