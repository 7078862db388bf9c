#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/SceneType.h"
#include "frame/Singleton.h"
#include "gameui/PopupType.h"
#include "platform/core/Math.h"

class BasePopup;
class Image;

// The popups of the current screen, built once per screen visit from templates, and the stack of
// the shown ones over a dimming layer. Lives for the whole run.
//
// The popup root stays a child of the screen's root (popups die with their screen). An empty
// child of it is pushed as an overlay whose back handler closes the topmost popup: the back key
// thus closes a popup before the screen's own back action hears of it, and passes through when
// none is shown.
class PopupManager : public Singleton<PopupManager> {
public:
    // Template names of the popup root, the dimming layer and each creatable kind.
    std::string popupRootTemplate = "PopupRoot";
    std::string dimmingTemplate = "PopupDimming";
    std::map<PopupType, std::string> popupTemplates;

    Ref<Image> dimming;
    Ref<Object> popupRoot;
    std::map<PopupType, Ref<BasePopup>> popupDic;

    // The dimming layer's colour when fully faded in.
    static constexpr Color kDimColor{0, 0, 0, 0.7f};
    // How long the dimming takes to fade in on a show.
    static constexpr float kDimFadeSeconds = 0.15f;
    // Back-key order of the popup overlay: just above the screen, below every other overlay;
    // while the setting tutorial is shown, above them all.
    static constexpr int kBackOrder = 1;
    static constexpr int kSettingTutoBackOrder = 100000;

    void Awake() override;
    void Update() override;

    // Builds the popups of a screen under its root.
    void InitPopups(SceneType sceneType, Object* popupRootParent);
    // Shows a built popup over the dimming layer and pushes it.
    void ShowPopup(PopupType popupType);
    // Shows a built popup over the dimming layer with its own way of showing (`show` fills and
    // opens it) and pushes it; false when the current screen has no such popup.
    bool ShowPopupWith(PopupType popupType, const std::function<void(BasePopup&)>& show);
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

    // Switches the dimming layer on (fading in from transparent over `duration`) or off.
    void SetDimmingImage(bool isEnable, float duration);
    // The popups a screen builds, in building order.
    static std::vector<PopupType> PopupsOf(SceneType sceneType);

private:
    // Builds one popup inside the popup root and prepares it.
    void CreatePopup(PopupType type);
    // Where a popup of `type` is built: under the popup root, or for the setting tutorial on a
    // root of its own above every overlay.
    Object* PopupParent(PopupType type);
    // Dims and raises the popup of a show, recording the special tutorials as seen.
    void BeginShow(PopupType type);
    // The back key while the popup overlay is on top: true when it closed a popup.
    bool OnBackKey();
    // Pushes the popup overlay again when its back order has to change.
    void UpdateBackOrder();

    std::vector<PopupType> popupStack_;
    RoutineHandle fade_;
    Ref<Object> backLayer_;
    int backOrder_ = kBackOrder;
};
