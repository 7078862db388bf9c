// Placeholder bodies so the rooms that call the coin area build; the coin area replaces them.
#include "screens/CoinArea.h"

#include "platform/ui/Image.h"

void CoinArea::InitCoinArea(int) {}
void CoinArea::ChangeShadowColor(int) {}
void CoinArea::UpdateCoinDataByCT() {}
void CoinArea::OnPressedShopButton() {}
void CoinArea::AddCoinAndApply(int add, Vec2, bool) { currCoin_ += add; }
void CoinArea::AddCoinAndApplyNoCoinMove(int add) { currCoin_ += add; }
void CoinArea::SetAsLastSibling(bool showShopPopup) { isShopPopupOn = showShopPopup; }
void CoinArea::ResetSibling() { isShopPopupOn = false; }
