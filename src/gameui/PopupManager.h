#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/SceneType.h"
#include "gameui/PopupType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class BasePopup;
class Image;

// The popups of the current screen, built once per screen visit from templates, shown over a
// dimming layer. Lives for the whole run (the boot makes it).
//
// The popup root stays a child of the screen's root (popups die with their screen) and draws
// there. Each show is an in-place entry of the back-key stack whose handler closes it: the back key
// closes the popups, last shown first, before the screen's own back action hears of it.
class PopupManager : public Component {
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
    // Back-key order of a shown popup: just above the screen, below every other overlay; the
    // setting tutorial and what is shown while it is up, above them all.
    static constexpr int kBackOrder = 1;
    static constexpr int kSettingTutoBackOrder = 100000;

    void Awake() override;

    // Builds the popups of a screen under its root.
    void InitPopups(SceneType sceneType, Object* popupRootParent);
    // Shows a built popup over the dimming layer and pushes it.
    void ShowPopup(PopupType popupType);
    // Shows a built popup over the dimming layer with its own way of showing (`show` fills and
    // opens it) and pushes it; false when the current screen has no such popup.
    bool ShowPopupWith(PopupType popupType, const std::function<void(BasePopup&)>& show);
    // Closes the popup shown last.
    void PopHidePopup();
    // Sizes a popup's title for the text it shows now: the size this screen's titles share, smaller
    // only when the text needs it (for a popup that changes its title).
    void FitTitle(BasePopup& popup) const;
    // Takes one show of `popup` off the back-key stack and hides it; the dimming goes with the last.
    void Close(BasePopup& popup);
    // True when the current screen built this kind.
    bool IsInPopupDic(PopupType checkType) const;
    // The dimming layer's button.
    void OnPressedDimming();
    // The shown kinds, shown last last, as the back-key stack holds them.
    std::vector<PopupType> popupStack() const;
    // The built popup of a kind, or nullptr.
    BasePopup* Popup(PopupType type) const;

    // Switches the dimming layer on (fading in from transparent over `duration`) or off.
    void SetDimmingImage(bool isEnable, float duration);
    // The popups a screen builds, in building order.
    std::vector<PopupType> PopupsOf(SceneType sceneType) const;

private:
    // Gives this screen's popup titles (nested popups' too) the one size they all fit at.
    void FitTitles();
    float titleSize_ = 0; // the size the titles of this screen share
    // Builds one popup inside the popup root and prepares it.
    void CreatePopup(PopupType type);
    // Where a popup of `type` is built: under the popup root, or for the setting tutorial on a
    // root of its own above every overlay.
    Object* PopupParent(PopupType type);
    // Dims and raises the popup of a show, recording the special tutorials as seen.
    void BeginShow(PopupType type);
    // The shown popups of this screen, shown last last.
    std::vector<BasePopup*> Shown() const;
    // The back key on a shown popup: with a touch, it closes unless it took the key itself.
    void OnBackKey(BasePopup& popup);

    RoutineHandle fade_;
};
