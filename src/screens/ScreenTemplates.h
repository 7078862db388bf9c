#pragma once
#include "platform/core/Math.h"

class Resources;
class Object;

// Registers the templates of the popup framework and the coin economy: "PopupRoot",
// "PopupDimming", one popup per kind under the kind's own name ("ShopPopup", "HintPopup", …;
// "StageClearPopup" is the result view's own), the shop row "ShopCell", the collection's
// templates (RegisterCollectTemplates), the coin area "CoinArea" and a flying coin "FlyingCoin".
void RegisterScreenTemplates(Resources& resources);

// Builds a coin area under `parent` (the screen layout) centred at `position` (reference units from
// the parent's centre); the screen calls its InitCoinArea when it starts. Its lifting parent is the
// screen's root canvas above `parent`.
Object* BuildCoinArea(Object* parent, Vec2 position);
