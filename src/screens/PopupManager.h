#pragma once
#include <map>
#include <string>
#include <vector>

#include "frame/SceneType.h"
#include "frame/Singleton.h"
#include "screens/PopupType.h"

class BasePopup;
class Image;
class SolvingArea;

// The popups of the current screen, built once per screen visit from templates, and the stack of
// the shown ones over a dimming layer. Lives for the whole run.
class PopupManager : public Singleton<PopupManager> {
public:
    // Template names of the popup root, the dimming layer and each creatable kind.
    std::string popupRootTemplate = "PopupRoot";
    std::string dimmingTemplate = "PopupDimming";
    std::map<PopupType, std::string> popupTemplates;

    Ref<Image> dimming;
    Ref<Object> popupRoot;
    std::map<PopupType, Ref<BasePopup>> popupDic;

    void Awake() override;
    void Update() override;

    // Builds the popups of a screen under its root.
    void InitPopups(SceneType sceneType, Object* popupRootParent);
    // Shows a built popup over the dimming layer and pushes it.
    void ShowPopup(PopupType popupType);
    // Opens the shop in its lack-coin form.
    void ShowLackCoinPopup();
    // Opens the tutorial from page `startIdx`.
    void ShowTutorialPopup(int startIdx);
    // Opens a collection category's detail with its reward (a found word completed it).
    void ShowCollectDonePopup(int categoryIdx, SolvingArea* solving);
    // Closes the topmost popup.
    void PopHidePopup();
    // True when the current screen built this kind.
    bool IsInPopupDic(PopupType checkType) const;
    // The dimming layer's button.
    void OnPressedDimming();
    // The shown kinds, topmost last.
    const std::vector<PopupType>& popupStack() const { return popupStack_; }
    // The built popup of a kind, or nullptr.
    BasePopup* Popup(PopupType type) const;

private:
    std::vector<PopupType> popupStack_;
};
