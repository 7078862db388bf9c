#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/ObjectPool.h"
#include "gameui/ThemedPopup.h"
#include "platform/core/Math.h"

class Text;
class Image;
class AnswerCellRoot;
class GameContext;

// A category's counts for the current content language: its catalogue words (`total` of them)
// and how many of them the player has collected (`got`, clamped to 0 … total).
struct CollectCount {
    int got = 0;
    int total = 0;
    std::vector<std::string> allWords;
};
// The counts of category `categoryIdx`; all zero for an index outside the catalogue.
CollectCount CountCategory(const GameContext& game, int categoryIdx);
// The count mark: the collected count dark and the rest orange while incomplete, all orange once
// complete.
std::string CollectCountMark(int got, int total);

// Where one word of a category's detail goes, and how large it is drawn.
struct CollectWordPlace {
    Vec2 pos;
    float scale = 1;
};
// The scale of a word of `letters` letters: 0.6 up to five, then 0.1 less at six and 0.05 less
// for every letter more.
float CollectWordScale(int letters);
// The places of `allWords` in two columns, even indexes at x = `leftPosX` and odd ones at
// -`leftPosX`, from the start height of `totalCnt` words down, `marginY` (set here) between lines;
// a lone word sits in the middle.
std::vector<CollectWordPlace> LayOutCollectWords(const std::vector<std::string>& allWords, int totalCnt,
                                                 float leftPosX, float& marginY);

// One collection category: its icon, name and count mark, the collected words written out and
// the others as closed answer rows. When a found word completed the category during a level,
// it is shown with the reward: it pays `collectingCost` coins once, and the level waits until it
// closes.
class CollectDetailPopup : public ThemedPopup {
public:
    Ref<Image> mainIcon;
    Ref<Text> categoryText;
    Ref<Text> countText;
    Ref<Object> wordParent;
    std::string wordTemplate = "CollectWord";
    std::string ansCellRootTemplate = "AnswerCellRoot";
    // Horizontal offset of the two word columns: negative, so that the words read in catalogue order
    // left to right, line by line.
    float leftPosX = -140;
    float marginY = 0;
    // One icon per category, used when none is passed in.
    std::vector<std::string> icons;
    Ref<Object> bgTrs;
    Ref<Object> collectRewardObj;
    Ref<Text> collectRewardText;
    Ref<Text> collectingCost;
    Ref<Object> closeTrs;
    Ref<Object> particle;
    std::vector<Ref<Text>> wordList;
    std::vector<Ref<AnswerCellRoot>> ansCellList;
    std::unique_ptr<ObjectPool<Text>> wordPool;
    std::unique_ptr<ObjectPool<AnswerCellRoot>> ansCellPool;
    // The close control's action when set (shown from the list); else the popup stack's close.
    std::function<void()> onClose;

    // Background sizes without and with the reward panel, and where the close goes with it.
    static constexpr Vec2 kBgSize{610, 540};
    static constexpr Vec2 kRewardBgSize{610, 670};
    static constexpr Vec2 kRewardClosePos{0, -400};
    // Missing words' cells take this colour.
    static constexpr const char* kClosedCellColor = "ffc655";
    // The reward is paid this long after the popup is shown, its coins flying from here (world).
    static constexpr float kCoinEffectDelay = 0.8f;
    static constexpr Vec2 kCoinFrom{-0.19f, -2.65f};

    // Base preparation and the two pools under `wordParent`.
    void PreInit() override;
    // Fills the popup for a category and shows it; `mainImg` (a sprite, may be empty: the
    // category's own icon) heads it; with `isRewared` it pays the reward; `onHidden` (may be
    // empty) runs once when it closes (the grid waits for it).
    void ShowCollectDetailPouup(int categoryIdx, const std::string& mainImg, int totalCnt,
                                const std::string& countMarkText, const std::vector<std::string>& allWords,
                                bool isRewared, std::function<void()> onHidden);
    // The close control: `onClose` when set, else the popup stack's close.
    void OnPressedCloseButton();
    // Pays the reward, once per rewarded showing.
    void CoinEffect();
    // Hides it, returns every item to its pool and lets a waiting level finish.
    void HidePopup() override;
    bool isReward() const { return isReward_; }

protected:
    void ShowDone() override;

private:
    Routine PayLater();
    // Every word back into its pool, every answer row released into its own.
    void ReturnItems();
    std::function<void()> onHidden_;
    bool isReward_ = false;
    bool paid_ = false;
    Vec2 closePos_{};
};

class PopupManager;
// Opens a collection category's detail with its reward (a found word completed it); `onHidden` runs
// once when it closes.
void ShowCollectDonePopup(PopupManager& popups, int categoryIdx, std::function<void()> onHidden);
