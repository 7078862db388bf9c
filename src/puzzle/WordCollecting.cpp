/*
 * Records a found collection word, pays for a category it completes and keeps that category until
 * its popup is shown. Record sets both pending_ and waiting_; ShowPending clears only the first,
 * and Closed the second.
 */
#include "puzzle/WordCollecting.h"

#include <utility>

#include "collection/CollectDetailPopup.h"
#include "collection/CollectReward.h"
#include "gameui/GameContext.h"
#include "platform/log/Log.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/CollectingManager.h"

WordCollecting::Found WordCollecting::Record(GameContext& game, const std::string& word) {
    PlayerPrefsManager& store = game.store;
    if (!game.collection.IsCollectingWord(word) || store.IsAlreadyWord(word)) return Found::Nothing;
    // The list of paid categories exists before this word can complete one.
    CollectReward::PayOutstanding(game);
    // A false return is only logged; the category check and payment below still run.
    if (!store.SetCollecting(word)) Log::Info("[QZ] the word " + word + " is held until a save goes through");
    const int doneIdx = store.GetCollectingDoneIdx(word);
    if (doneIdx == kNone) return Found::Collected;
    // Stored now with its mark; the popup only shows the coins.
    CollectReward::Pay(game, doneIdx);
    pending_ = doneIdx;
    waiting_ = true;
    return Found::CompletedCategory;
}

void WordCollecting::ShowPending(PopupManager& popups, std::function<void()> onHidden) {
    if (pending_ == kNone || !waiting_) return;
    ShowCollectDonePopup(popups, pending_, std::move(onHidden));
    // A second call now shows nothing, while waiting_ still holds the level's end until Closed.
    pending_ = kNone;
}

void WordCollecting::Reset() {
    pending_ = kNone;
    waiting_ = false;
}
