#pragma once
#include <string>
#include <vector>

#include "gameui/SnapScrollView.h"
#include "gameui/ThemedPopup.h"

class Animator;
class Text;

// How to play, page by page on a snapping page view. Each page has a description, an animation
// (one state per content language) and a small example board whose letters are those of the
// content language. Exactly one page animation runs: the one of the page in view.
class TutorialPopup : public ThemedPopup, public ISnapListen {
public:
    Ref<SnapScrollView> snapScroll;
    std::vector<Ref<Text>> tutoDescs;
    std::vector<Ref<Animator>> anis;
    // One string per content language (CountryType value - 1), a character per letter cell.
    std::vector<std::string> t1Tutorial, t2Tutorial, t3Tutorial;
    std::vector<Ref<Text>> t1Texts, t2Texts, t3Texts;
    int32_t currIdx = 0;

    // The base preparation, then the page view at page 0 with this popup listening.
    void PreInit() override;
    // The page descriptions ("tutorial1" onward) and the example boards' letters and fonts.
    void SetTexts() override;
    // Opens at the first page with its animation.
    void ShowPopup() override;
    // Opens at page `startIdx` with its animation.
    void ShowTutorialPopup(int startIdx);
    // The page view settled on page `idx`: its animation takes over from the running one.
    void OnListen(int idx) override;
    // Runs page `newIdx`'s animation from its start, in the content language's variant.
    void SetAnimation(int newIdx);

private:
    void ShowAt(int idx);
};

class PopupManager;
// Opens the current screen's tutorial from page `startIdx`.
void ShowTutorialPopup(PopupManager& popups, int startIdx);
