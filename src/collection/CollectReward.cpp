/*
 * Works out which word categories are complete but not yet rewarded, and pays for them. The stored
 * list of paid names, kept per language, decides this together with the player's collected words.
 * PayOutstanding takes the indices from Unpaid, hands each to Pay and shows the coins once at the
 * end. Pay stages the name and the coins before a single save, so the two must stay together.
 */
#include "collection/CollectReward.h"

#include <algorithm>

#include "base/CountryType.h"
#include "frame/CountryManager.h"
#include "frame/GlobalValue.h"
#include "gameui/CoinArea.h"
#include "gameui/GameContext.h"
#include "platform/log/Log.h"
#include "playerdata/records/PlayerPrefsManager.h"
#include "puzzle/model/CollectingManager.h"

namespace {
// Where the coins of a category reward fly from (world units), as in the detail popup.
constexpr Vec2 kCoinFrom{-0.19f, -2.65f};

bool Holds(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// True when the stored category of that name holds every catalogue word of `c`.
bool Complete(const CatalogueCategory& c, const std::vector<Category>& stored) {
    // all_of is true for an empty range, so without this test a category with no words would count
    // as complete.
    if (c.words.empty()) return false;
    // The first stored category with a matching name decides the result, and later ones of the
    // same name are not looked at.
    for (const Category& s : stored)
        if (s.name == c.categoryName)
            return std::all_of(c.words.begin(), c.words.end(),
                               [&](const std::string& w) { return Holds(s.elementList, w); });
    return false;
}

// The paid list of the current language; made (and stored) from what is complete when there is none.
std::vector<std::string> PaidList(const GameContext& game) {
    PlayerPrefsManager& store = game.store;
    if (auto paid = store.Save().Load<std::vector<std::string>>(CollectReward::PaidId(game))) return *paid;
    std::vector<std::string> paid;
    // With no stored list, everything complete now goes in as paid, so the first Unpaid for a
    // language returns nothing. If 3 of 16 categories are complete, those 3 are listed and only
    // the other 13 can still earn a reward.
    std::vector<Category>& stored = store.GetCollecting();
    for (const CatalogueCategory& c : game.collection.currCollectList)
        if (Complete(c, stored)) paid.push_back(c.categoryName);
    store.Save().StageValue(CollectReward::PaidId(game), paid);
    if (!store.SaveUserInfoToCloud())
        Log::Info("[QZ] the paid categories are held until a save goes through");
    return paid;
}
} // namespace

std::string CollectReward::PaidId(const GameContext& game) {
    return game.store.NewPrefs().userInfoName +
           "?tag=" + NewPlayerPrefsManager::CollectingPaidTag(game.country.currCountryType());
}

std::vector<int> CollectReward::Unpaid(const GameContext& game) {
    std::vector<int> out;
    const std::vector<std::string> paid = PaidList(game);
    std::vector<Category>& stored = game.store.GetCollecting();
    const auto& list = game.collection.currCollectList;
    for (size_t i = 0; i < list.size(); ++i)
        if (!Holds(paid, list[i].categoryName) && Complete(list[i], stored)) out.push_back(int(i));
    return out;
}

bool CollectReward::Pay(const GameContext& game, int categoryIdx) {
    const auto& list = game.collection.currCollectList;
    if (categoryIdx < 0 || size_t(categoryIdx) >= list.size()) return false;
    // The list is read again here, so a category already marked gives false even if the caller's
    // index came from an earlier Unpaid.
    std::vector<std::string> paid = PaidList(game);
    if (Holds(paid, list[size_t(categoryIdx)].categoryName)) return false;
    PlayerPrefsManager& store = game.store;
    std::shared_ptr<UserInfo> record = store.GetUserInfoByCurrCountry();
    // Tested before anything is staged, because a mark staged without a record to take the coins
    // would lose the reward.
    if (!record) return false;
    paid.push_back(list[size_t(categoryIdx)].categoryName);
    store.Save().StageValue(PaidId(game), paid);
    record->coin = CoinArea::TakeGrant(game.rt, record->coin, GlobalValue::collectingCost);
    // A failed save is only logged; the result is still true because mark and coins are already
    // set.
    if (!store.SaveUserInfoToCloud()) Log::Info("[QZ] a category reward is held until a save goes through");
    return true;
}

int CollectReward::PayOutstanding(GameContext& game) {
    int paid = 0;
    for (int idx : Unpaid(game))
        paid += Pay(game, idx) ? 1 : 0;
    if (paid > 0)
        if (CoinArea* coins = game.FindInScreen<CoinArea>(); coins && coins->coinPool)
            coins->ShowStoredGrant(kCoinFrom, true);
    return paid;
}
