#pragma once
#include <memory>

#include "frame/ObjectPool.h"
#include "platform/anim/TweenManager.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Text;
class Image;

// The coin counter of the current screen and the only writer of the coin count: every grant and
// charge goes through AddCoinAndApply, which stores the new count at once and animates it.
class CoinArea : public Component {
public:
    Ref<Text> coinText;
    Ref<Image> coinShadow;
    Ref<Image> coinPlus;
    std::string coinTemplate = "FlyingCoin";
    Ref<Object> coinIconTrs;
    int32_t coinCnt = 10;
    Ref<Object> localParent;
    Ref<Object> canvas;
    std::unique_ptr<ObjectPool<Image>> coinPool;
    int32_t mySiblingIdx = 0;
    bool isShopPopupOn = false;

    // How long the number counts to its new value.
    static constexpr float kCountSeconds = 0.4f;
    // The coin sound follows a grant by this much.
    static constexpr float kCoinSoundDelay = 0.3f;
    // Each flying coin takes this long to land, and the next leaves this much later.
    static constexpr float kFlySeconds = 0.9f;
    static constexpr float kCoinInterval = 0.08f;

    int32_t currCoin() const { return currCoin_; }

    // Once when the screen starts: the pool, the stored count and the tint of the stage.
    void InitCoinArea(int stageIdx);
    void ChangeShadowColor(int stageIdx);
    void UpdateCoinDataByCT();
    void OnPressedShopButton();
    // Grants (add > 0, coins fly from `fromPos`, world units) or charges (add < 0) coins.
    void AddCoinAndApply(int add, Vec2 fromPos, bool isResetSib);
    void AddCoinAndApplyNoCoinMove(int add);
    // A grant its caller stores together with what earned it, in one save (a level clear, a completed
    // category): returns the new count for that save, from `stored`, the count the record holds. The
    // coin area on the screen of `rt`, if any, works with it at once; its number waits for
    // ShowStoredGrant.
    static int32_t TakeGrant(Runtime& rt, int32_t stored, int add);
    // Shows the grants taken since the last showing: the number counts up to the count and, with
    // `fly`, coins fly from `fromPos`. Writes nothing.
    void ShowStoredGrant(Vec2 fromPos, bool fly, bool isResetSib = false);
    // Coins after adding `add`, held within what a player can have (0 … 100,000,000).
    static int32_t SaturatingAdd(int64_t coins, int64_t add);
    // Lifts the coin area above the popups; `showShopPopup` disables its shop button meanwhile.
    void SetAsLastSibling(bool showShopPopup);
    // Puts it back into the screen layout.
    void ResetSibling();

private:
    // Counts the text from the stored count to `to`, then stores `to`.
    void CountAndStore(int to);
    // Counts the text from `from` to `to`.
    void CountText(int from, int to);
    Routine MoveCoins(Vec2 fromPos, bool isResetSib);
    // A coin landed: back into the pool, and the coin area back into the layout when asked.
    void MovedCoin(Image* coin, bool isResetSib);
    // Moves the coin area under `parent`, keeping where it is on screen.
    void MoveUnder(Object* parent);
    void ShowCount(int value);

    int32_t currCoin_ = 0;
    // Taken grants wait to be shown; the number showed `shownBefore_` when the first was taken.
    bool grantUnshown_ = false;
    int32_t shownBefore_ = 0;
    // The count running now: a new count replaces it, so an older one never writes over it.
    Tween countTween_;
};
