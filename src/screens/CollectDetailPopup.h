#pragma once
#include <string>
#include <vector>

#include "screens/ThemedPopup.h"

class Text;
class Image;
class SolvingArea;

// A category's counts for the current content language: its catalogue words (`total` of them)
// and how many of them the player has collected (`got`, clamped to 0 … total).
struct CollectCount {
    int got = 0;
    int total = 0;
    std::vector<std::string> allWords;
};
// The counts of category `categoryIdx`; all zero for an index outside the catalogue.
CollectCount CountCategory(int categoryIdx);
// The count mark: the collected count dark and the rest orange while incomplete, all orange once
// complete.
std::string CollectCountMark(int got, int total);

// One collection category: its name, its count mark and its words, the collected ones written
// out and the others as blanks. When a found word completed the category during a level, the
// level waits until this popup closes.
class CollectDetailPopup : public ThemedPopup {
public:
    Ref<Image> mainIcon;
    Ref<Text> countText;
    Ref<Object> wordParent;
    std::string wordTemplate = "CollectWord";
    // Horizontal offset of the two word columns and the distance between word lines.
    float leftPosX = 140;
    float marginY = 58;
    std::string defaultIcon = "art/icon_collection.svg";

    // Fills the popup for a category and shows it; `mainImg` (a sprite, may be empty) heads it,
    // `solving` (may be null) is the grid waiting for it to close.
    void ShowCollectDetailPouup(int categoryIdx, const std::string& mainImg, int totalCnt,
                                const std::string& countMarkText, const std::vector<std::string>& allWords,
                                bool isRewared, SolvingArea* solving);
    // Hides the words and lets a waiting level finish.
    void HidePopup() override;
    bool isReward() const { return isReward_; }

private:
    Text* WordAt(size_t i);
    std::vector<Ref<Text>> wordList_;
    Ref<SolvingArea> solving_;
    bool isReward_ = false;
};
