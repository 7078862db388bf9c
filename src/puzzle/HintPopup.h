#pragma once
#include <functional>

#include "gameui/BasePopup.h"

class Image;
class Text;

// Asks whether to spend a hint's price on one revealed letter.
class HintPopup : public BasePopup {
public:
    Ref<Text> descText;
    Ref<Image> buyButton;
    Ref<Image> noButton;
    Ref<Text> costText;
    Ref<Text> noText;
    // Reveals one letter and says whether it did; left empty, the in-game grid does it.
    std::function<bool()> useHint;

    void PreInit() override;
    // Buys and uses one hint when affordable (with every letter shown, says so and takes nothing),
    // then closes in every case.
    void OnPressedBuyButton();
    void OnPressedNoButton();

private:
    bool UseHint();
};
