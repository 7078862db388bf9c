#pragma once

class Resources;

// Registers the coin shop "ShopPopup" with its row "ShopCell", the free-coin video offer
// "ShowAdPopup" and the doubled offer "CoinAdPopup".
void RegisterRewardTemplates(Resources& resources);
