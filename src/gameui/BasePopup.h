#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Text;
class CanvasGroup;

// The base of every popup: a component on the popup's root. Built hidden once per screen visit,
// then shown and hidden through the popup manager's stack as often as needed. An override keeps
// the base behaviour and adds its own.
class BasePopup : public Component {
public:
    Ref<Text> titleText;
    std::string titleTextKey;

    // Once, right after the popup is built: the title, then hidden (active but invisible and
    // letting touches through).
    virtual void PreInit();
    // Once, after PreInit: the popup's localised texts.
    virtual void SetTexts() {}
    // Shows the popup: visible, routines still running on it stopped, ShowDone, shown.
    virtual void ShowPopup();
    // Hides the popup.
    virtual void HidePopup();
    // Opacity, interactivity and touch catching on or off together.
    void SetGroup(bool isEnable);
    // The close button: closes the topmost popup.
    void OnPressedClose();
    // The back key on this popup: true when it closed something inside itself and stays up; the
    // base takes nothing, so the popup closes.
    virtual bool TakeBackKey() { return false; }
    bool isShown() const { return isShown_; }

protected:
    // Work that waits until the popup is fully shown; the base calls it at once.
    virtual void ShowDone() {}
    // For popups whose show and hide do not go through the base's.
    void SetShown(bool shown) { isShown_ = shown; }

private:
    Ref<CanvasGroup> group_;
    bool isShown_ = false;
};
