#include "stageselect/QuitTemplates.h"

#include "gameui/PopupLook.h"
#include "gameui/PopupType.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "stageselect/AskQuitPopup.h"

using namespace PopupLook;

namespace {
// The question is the title: a band and two pills, the same as the cloud question's, without
// the cloud question's text in between.
Object* BuildAskQuitPopup(Object* parent) {
    auto* p = Panel<AskQuitPopup>(parent, PopupType::AskQuitPopup, {600, 320});
    p->titleImg = TitleBand(p, "quitTitle");
    // No close cross on this band: the question may use its width, and shrinks to fit it.
    p->titleText->object()->rect().sizeDelta.x = -60;
    p->titleText->bestFit = true;
    p->titleText->minSize = 36;
    Button* yes = Pill(p->object(), "YesButton", ThemeButton(p->runtime()), {250, 92}, {},
                       [p] { p->OnPressedYesButton(); });
    AtBottom(yes->object(), 100);
    yes->object()->rect().anchoredPosition.x = 135;
    Localise(LabelOf(yes), "yes");
    Button* no =
        Pill(p->object(), "NoButton", ThemeBg(p->runtime()), {250, 92}, {}, [p] { p->OnPressedNoButton(); });
    AtBottom(no->object(), 100);
    no->object()->rect().anchoredPosition.x = -135;
    Localise(LabelOf(no), "no");
    return p->object();
}
} // namespace

void RegisterQuitTemplates(Resources& r) {
    r.Register(PopupTypeName(PopupType::AskQuitPopup), BuildAskQuitPopup);
}
