#pragma once
#include "platform/core/Math.h"

class Resources;
class Object;

// Registers the templates every screen shares: "PopupRoot", "PopupDimming", the coin area
// "CoinArea" and a flying coin "FlyingCoin".
void RegisterGameUiTemplates(Resources& resources);

// Builds a coin area under `parent` (the screen layout) centred at `position` (reference units from
// the parent's centre); the screen calls its InitCoinArea when it starts. Its lifting parent is the
// screen's root canvas above `parent`.
Object* BuildCoinArea(Object* parent, Vec2 position);
