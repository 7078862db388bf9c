/*
 * Keeps the stored coin count, currCoin_ and the number on screen in step, though the number lags
 * while it counts. AddCoinAndApply goes through CountAndStore, which starts the count and writes
 * the store. TakeGrant only moves currCoin_ and leaves saving to its caller; ShowStoredGrant
 * animates the difference later. InitCoinArea has to run first: it makes the pool that MoveCoins
 * draws from and that TakeGrant takes as the sign of a running area.
 */
#include "gameui/CoinArea.h"

#include "frame/GameColor.h"
#include "frame/ScreenFlow.h"
#include "frame/SoundManager.h"
#include "gameui/GameContext.h"
#include "gameui/PopupManager.h"
#include "platform/anim/TweenManager.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "playerdata/records/RecordChecks.h"

void CoinArea::InitCoinArea(int stageIdx) {
    coinPool = std::make_unique<ObjectPool<Image>>(coinTemplate, "coin", object(), coinCnt, coinCnt / 2);
    currCoin_ = GameContext::Of(runtime()).store.GetCoin();
    ShowCount(currCoin_);
    isShopPopupOn = false;
    // ResetSibling returns the area to this index, so it must be read while the area still stands
    // in its layout place.
    mySiblingIdx = object()->GetSiblingIndex();
    ChangeShadowColor(stageIdx);
}

void CoinArea::ChangeShadowColor(int stageIdx) {
    StageTheme theme = GameColor::GetTheme(stageIdx);
    if (coinShadow) coinShadow->color = theme.coinShadow;
    if (coinPlus) coinPlus->color = (*theme.buttons)[0];
}

void CoinArea::UpdateCoinDataByCT() {
    currCoin_ = GameContext::Of(runtime()).store.GetCoin();
    ShowCount(currCoin_);
    ChangeShadowColor(GameContext::Of(runtime()).Get<ScreenFlow>().Place().stageIdx);
}

void CoinArea::OnPressedShopButton() {
    // A coin popup has lifted the counter over itself: the shop is open already.
    if (isShopPopupOn) return;
    GameContext& game = GameContext::Of(runtime());
    game.sound.PlayEffect(EffectSound::Touch);
    game.popups.ShowPopup(PopupType::ShopPopup);
}

void CoinArea::ShowCount(int value) {
    if (coinText) coinText->text = std::to_string(value);
}

// The sum is made in 64 bits, so two 32-bit counts cannot overflow before the clamp sees their
// true total.
int32_t CoinArea::SaturatingAdd(int64_t coins, int64_t add) { return RecordChecks::ClampCoin(coins + add); }

void CoinArea::CountText(int from, int to) {
    countTween_.Kill();
    countTween_ = runtime().tweens->Float(this, float(from), float(to), kCountSeconds,
                                          [this](float v) { ShowCount(int(v)); });
    // A float cannot hold every count up to the limit: the end shows the count itself.
    countTween_.OnComplete([this, to] { ShowCount(to); });
}

void CoinArea::CountAndStore(int to) {
    PlayerPrefsManager& store = GameContext::Of(runtime()).store;
    // From what the store holds, so a grant during another one's count starts from its total.
    CountText(store.GetCoin(), to);
    grantUnshown_ = false; // the count now shows the grants taken before too
    currCoin_ = to;
    // When SetCoin returns false, currCoin_ and the running count still keep the new value.
    if (!store.SetCoin(currCoin_))
        Log::Info("[QZ] coins " + std::to_string(currCoin_) + " held until a save goes through");
}

void CoinArea::AddCoinAndApply(int add, Vec2 fromPos, bool isResetSib) {
    CountAndStore(SaturatingAdd(currCoin_, add));
    // A charge or a grant of zero changes the count without sound or flying coins.
    if (add > 0) {
        GameContext::Of(runtime()).sound.PlayEffect(EffectSound::Coin, kCoinSoundDelay);
        StartRoutine(MoveCoins(fromPos, isResetSib));
    }
}

void CoinArea::AddCoinAndApplyNoCoinMove(int add) { CountAndStore(SaturatingAdd(currCoin_, add)); }

int32_t CoinArea::TakeGrant(Runtime& rt, int32_t stored, int add) {
    const int32_t to = SaturatingAdd(stored, add);
    // Only a coin area that is up (and so holds a count); never one made by asking for it.
    CoinArea* area = rt.FindComponent<CoinArea>();
    // An area without a pool has not been initialised; InitCoinArea will read the count from the
    // store itself.
    if (!area || !area->coinPool) return to;
    // Only the first unshown grant records the start. With 100 on show, grants of 20 and then 30
    // leave shownBefore_ at 100 and currCoin_ at 150, so one count covers both.
    if (!area->grantUnshown_) area->shownBefore_ = area->currCoin_;
    area->grantUnshown_ = true;
    area->currCoin_ = to;
    return to;
}

void CoinArea::ShowStoredGrant(Vec2 fromPos, bool fly, bool isResetSib) {
    if (grantUnshown_) CountText(shownBefore_, currCoin_);
    grantUnshown_ = false;
    if (!fly) return;
    GameContext::Of(runtime()).sound.PlayEffect(EffectSound::Coin, kCoinSoundDelay);
    StartRoutine(MoveCoins(fromPos, isResetSib));
}

Routine CoinArea::MoveCoins(Vec2 fromPos, bool isResetSib) {
    const Vec3 landing = coinIconTrs ? coinIconTrs->rect().position() : object()->rect().position();
    // With 10 coins the last leaves about 0.72 s after the first, which needs 0.9 s to land, so
    // all ten are out of the pool at once.
    for (int i = 0; i < coinCnt; ++i) {
        Image* coin = coinPool->Pop(true);
        // A pool that cannot grow by itself (one coin, growth 0) still gives one more.
        if (!coin) {
            coinPool->Allocate(1);
            coin = coinPool->Pop(true);
        }
        if (coin) {
            Object* o = coin->object();
            o->rect().localScale = {1, 1, 1};
            o->rect().SetPosition({fromPos.x, fromPos.y, 0});
            // The coin may be gone by the time its flight ends; the Ref then yields null and
            // MovedCoin skips the push.
            Ref<Image> ref = coin;
            runtime()
                .tweens->Move(o, landing, kFlySeconds)
                .SetEase(Ease::OutCirc)
                .SetOwner(this)
                .OnComplete([this, ref, isResetSib] { MovedCoin(ref.get(), isResetSib); });
        }
        co_await WaitForSeconds{kCoinInterval};
    }
}

void CoinArea::MovedCoin(Image* coin, bool isResetSib) {
    if (coin) coinPool->Push(coin);
    // The first coin to land already puts the area back; the later ones find it under localParent
    // and set the same index again.
    if (isResetSib) ResetSibling();
}

void CoinArea::MoveUnder(Object* parent) {
    if (!parent || parent == object()->parent()) return;
    // Read before SetParent and written back after it, because the rect is placed relative to its
    // parent.
    Vec3 world = object()->rect().position();
    object()->SetParent(parent);
    object()->rect().SetPosition(world);
}

void CoinArea::SetAsLastSibling(bool showShopPopup) {
    MoveUnder(canvas.get());
    object()->SetAsLastSibling();
    isShopPopupOn = showShopPopup;
}

void CoinArea::ResetSibling() {
    MoveUnder(localParent.get());
    object()->SetSiblingIndex(mySiblingIdx);
    isShopPopupOn = false;
}
