#pragma once
#include <string>
#include <vector>

#include "gameui/ThemedPopup.h"
#include "platform/core/Math.h"

class Button;
class CollectDetailPopup;
class Image;
class Text;

// One row of the collection list: the category's icon (grey and half see-through until the
// category is complete), its name, its count and the see-more link; the whole row is its button.
class CollectCell : public Component {
public:
    Ref<Image> iconImg;
    Ref<Text> categoryText;
    Ref<Text> countText;
    Ref<Button> seeMoreButton;
    Ref<Text> seeMoreText;
    Ref<Image> underLine;
    // The coloured and the grey icon, remembered at set-up.
    std::string openSprite, closeSprite;

    // The see-more button and its underline take this colour.
    static constexpr Color kSeeMoreColor{0x99 / 255.f, 0x62 / 255.f, 0, 1};
    // An incomplete category's icon tint.
    static constexpr Color kIncompleteTint{1, 1, 1, 0.5f};

    // Sets the row up for a category with `currCnt` of `totalCnt` words collected.
    void InitCollectCell(const std::string& iconSprite, const std::string& iconSprite_gray,
                         const std::string& category, int currCnt, int totalCnt);
    // The name and the count text.
    void SetCollectText(const std::string& category, int currCnt, int totalCnt);
    // The icon, its tint and the count text for new counts.
    void UpdateCollectCell(int currCnt, int totalCnt);
    Button* GetButton() const;
    // The count text as shown now.
    std::string GetCountString() const;

private:
    // The underline spans the see-more caption as it reads in this language.
    void FitUnderLine();
};

// The word collection: one row per category of the current content language, built once per
// screen visit and refreshed at every show. A row's see-more opens the category's detail over
// the list, darkened by the list's own dimming; the detail is not put on the popup stack, and a
// tap on that dimming, the detail's close or the back key closes it again.
class CollectPopup : public ThemedPopup {
public:
    std::string collectCellTemplate = "CollectCell";
    Ref<Object> collectCellParent;
    // One icon per category in catalogue order: coloured for complete categories, grey otherwise.
    std::vector<std::string> collectIcons, grayCollectIcons;
    Ref<Image> dimming;
    Ref<CollectDetailPopup> detailPopup;
    std::vector<Ref<CollectCell>> collectCellList;

    // The distance between rows.
    static constexpr float kRowHeight = 135;
    // The list's dimming when fully faded in, and how long the fade takes.
    static constexpr Color kDimColor{0, 0, 0, 0.5f};
    static constexpr float kDimFadeSeconds = 0.15f;

    // Base preparation, the detail's preparation, then the rows.
    void PreInit() override;
    // One row per category of the current list, 135 units apart.
    void InitCells();
    void SetTexts() override;
    // Shown scrolled to the top, every row refreshed.
    void ShowPopup() override;
    // Hides the list together with a detail still open over it.
    void HidePopup() override;
    // With a detail open, the back key closes the detail only.
    bool TakeBackKey() override;
    // A row's see-more: the category's detail over the darkened list.
    void OnPressedSeeMore(int categoryIdx);
    // Switches the list's dimming on (fading in from transparent over `duration`) or off.
    void SetDimmingImage(bool isEnable, float duration);
    // A tap on the list's dimming: closes the detail.
    void OnPresssDimming();

private:
    RoutineHandle fade_;
};
