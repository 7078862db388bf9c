#pragma once
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class Image;
class Runtime;

// Fades `dimming` in from clear to `to` over `duration` seconds, a step a frame, linearly (the last
// step reaches `to`); at once when `duration` is not positive. Ends early when the image goes.
Routine FadeDimmingIn(Runtime& rt, Ref<Image> dimming, Color to, float duration);
