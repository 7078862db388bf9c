#pragma once

class Resources;

// Registers the in-game screen ("InGame"): the playing view (title, back, coins, trace text,
// letter grid, answer list, reset / hint / collection / free-coin buttons), the result view and
// the stage-clear popup, on the 720 × 1280 reference canvas.
void RegisterInGameScreen(Resources& resources);
