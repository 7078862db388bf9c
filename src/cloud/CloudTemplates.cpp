/*
 * Builds the two cloud popups in code: each builder creates a panel with its popup component, adds
 * the title band, texts and buttons, and stores in the component the parts it keeps hold of.
 * Button presses are forwarded to the component's own handlers. The question is registered with
 * the resources under its popup type's name, while the check is built by calling its function
 * directly.
 */
#include "cloud/CloudTemplates.h"

#include <string>

#include "cloud/AskCloudSyncPopup.h"
#include "cloud/CheckCloudActivatePopup.h"
#include "frame/GameColor.h"
#include "frame/UiBuild.h"
#include "gameui/PopupLook.h"
#include "gameui/PopupType.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace UiBuild;
using namespace PopupLook;

namespace {
Object* BuildAskCloudSyncPopup(Object* parent) {
    auto* p = Panel<AskCloudSyncPopup>(parent, PopupType::AskCloudSyncPopup, {600, 520});
    p->titleImg = TitleBand(p, "cloudTitle");
    p->_descText = Body(p->object(), "Desc", {520, 200}, {0, 10});
    Button* yes = Pill(p->object(), "YesButton", ThemeButton(p->runtime()), {250, 92}, {},
                       [p] { p->OnPrssedYesButton(); });
    AtBottom(yes->object(), 76);
    // The two buttons are 250 wide with centres at 135 and -135, 270 apart, which leaves a gap of
    // 20; wider buttons need both offsets changed.
    yes->object()->rect().anchoredPosition.x = 135;
    Localise(LabelOf(yes), "yes");
    Button* no =
        Pill(p->object(), "NoButton", ThemeBg(p->runtime()), {250, 92}, {}, [p] { p->OnPressedNoButton(); });
    AtBottom(no->object(), 76);
    no->object()->rect().anchoredPosition.x = -135;
    Localise(LabelOf(no), "no");
    return p->object();
}

} // namespace

Object* BuildCheckCloudActivatePopup(Object* parent) {
    auto* p = Panel<CheckCloudActivatePopup>(parent, "CheckCloudActivatePopup", {560, 620});
    TitleBand(p, "cloudTitle");
    Object* android = Object::Create("AndroidSection", p->object());
    // Room for three lines of text above the sign-in button.
    android->rect().SetFixed({0.5f, 0.5f}, {500, 300}, {0, -10});
    p->_andActivateText = Body(android, "Desc", {500, 170}, {0, 80});
    Button* signIn = Pill(
        android, "GoogleLoginButton", ThemeButton(p->runtime()), {300, 76}, {0, -60},
        [p] { p->OnPressedLoginOrRetry(); }, 32);
    Localise(LabelOf(signIn), "signIn");
    p->_googleLoginButton = signIn->object();
    // Both sections are built whatever the platform and share the middle of the panel, so they
    // overlap while both are active; the popup gets each through `_androidSection` and
    // `_iosSection`.
    Object* ios = Object::Create("IosSection", p->object());
    ios->rect().SetFixed({0.5f, 0.5f}, {500, 180}, {0, 10});
    p->_iosActivateText = Body(ios, "Desc", {500, 180}, {});
    p->_androidSection = android;
    p->_iosSection = ios;
    ClosePill(p->object(), [p] { p->OnPressedCloseButton(); });
    return p->object();
}

void RegisterCloudTemplates(Resources& r) {
    r.Register(PopupTypeName(PopupType::AskCloudSyncPopup), BuildAskCloudSyncPopup);
}
