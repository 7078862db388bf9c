#pragma once
#include <string>
#include <vector>

#include "screens/ThemedPopup.h"

class Text;
class Image;

// How to play, page by page: one description per page, page dots and a next button.
class TutorialPopup : public ThemedPopup {
public:
    Ref<Text> pageText;
    std::vector<Ref<Image>> pageDots;
    Ref<Object> nextButton;
    Ref<Object> doneButton; // in the next button's place on the last page
    int32_t pageCount = 3;
    int32_t currIdx = 0;

    // The page texts, "tutorial1" onward.
    void SetTexts() override;
    // Opens at the first page.
    void ShowPopup() override;
    // Opens at page `startIdx`.
    void ShowTutorialPopup(int startIdx);
    void OnPressedNext();

private:
    void ShowPage(int idx);
    std::vector<std::string> pages_;
};
