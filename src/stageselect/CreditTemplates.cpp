#include "stageselect/CreditTemplates.h"

#include <string>

#include "cloud/CheckCloudActivatePopup.h"
#include "cloud/CloudTemplates.h"
#include "frame/GameColor.h"
#include "frame/UiBuild.h"
#include "gameui/PopupLook.h"
#include "gameui/PopupType.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "stageselect/CreditPopup.h"

using namespace UiBuild;
using namespace PopupLook;

namespace {
// The dimming under the cloud check: the popups' dimming alpha, and how far past the panel it reaches
// (beyond any screen's edge).
constexpr float kNestedDimAlpha = 0.7f;
constexpr float kNestedDimReach = 2000;

Object* BuildCreditPopup(Object* parent) {
    auto* p = Panel<CreditPopup>(parent, PopupTypeName(PopupType::CreditPopup), {640, 1160});
    p->titleImg = TitleBand(p, "settingTitle");
    CloseCross(p->object(), [p] { p->OnPressedClose(); });

    p->langaugeText = TextAt(p->object(), "LanguageHeading", "", 40, ThemeBg(p->runtime()), {560, 56});
    AtTop(p->langaugeText->object(), -180);
    // The language buttons in value order, each labelled in its own language.
    const struct {
        const char* key;
        const char* label;
        const char* font;
    } langs[] = {{"English", "English", "englishFont"},
                 {"Korean", "한국어", "koreanFont"},
                 {"Japanese", "日本語", "japanFont"},
                 {"SimpleChinese", "简体中文", "chinaFont"},
                 {"TraditionalChniese", "繁體中文", "chinaTraditionalFont"}};
    for (int i = 0; i < 5; ++i) {
        const std::string key = langs[i].key;
        Vec2 pos = i < 4 ? Vec2{i % 2 == 0 ? -140.f : 140.f, 330.f - 90.f * float(i / 2)} : Vec2{0, 150};
        Button* b = Pill(
            p->object(), "Language_" + key, Color::White(), {260, 80}, pos,
            [p, key] { p->OnPressedCountryButton(key); }, 34);
        LabelOf(b)->text = langs[i].label;
        LabelOf(b)->font = langs[i].font;
        b->colors.pressedColor = Hex("c46d00");
        b->colors.disabledColor = Hex("e8d9c4");
        p->buttons.push_back(b);
    }

    p->creditText = TextAt(p->object(), "CreditHeading", "", 40, ThemeBg(p->runtime()), {560, 56}, {0, 66});
    Image* well = Decor(p->object(), "CreditWell", "", kCream, {560, 190}, {0, -70});
    well->rounded = 30;
    p->creditPeopleText = Body(well->object(), "People", {520, 180}, {}, 26);
    p->creditPeopleText->lineSpacing = 1.05f;

    Object* cloud = Object::Create("CloudSection", p->object());
    cloud->rect().SetFixed({0.5f, 0.5f}, {560, 200}, {0, -255});
    // Three lines of the description above the button (they shrink to fit when longer).
    p->_buttonDescText = Body(cloud, "Desc", {540, 100}, {0, -20}, 26, kSoftInk);
    p->_buttonDescText->bestFit = true;
    p->_buttonDescText->minSize = 20;
    Button* check = Pill(
        cloud, "CheckCloudButton", ThemeButton(p->runtime()), {380, 76}, {0, -116},
        [p] { p->OnPressedCheckCloudActvationButton(); }, 32);
    p->_activateCheckButton = check->object();
    p->_checkButtonText = LabelOf(check);

    p->_versionText = TextAt(p->object(), "Version", "", 26, kSoftInk, {400, 30}, {0, -437});
    ClosePill(p->object(), [p] { p->OnPressedClose(); });

    // The nested cloud check sits over everything else of the panel, the settings dimmed under it
    // as the popups' own dimming does (a tap on it closes the check).
    Image* dim = ImageAt(p->object(), "CheckDimming", "", Color(0, 0, 0, kNestedDimAlpha), {});
    dim->rect().Stretch(-kNestedDimReach, -kNestedDimReach, -kNestedDimReach, -kNestedDimReach);
    Object* nested = BuildCheckCloudActivatePopup(p->object());
    auto* cloudCheck = nested->GetComponent<CheckCloudActivatePopup>();
    p->_checkCloudActivatePopup = cloudCheck;
    cloudCheck->dimming = dim->object();
    dim->object()->AddComponent<Button>()->onClick.AddListener(
        [cloudCheck] { cloudCheck->OnPressedCloseButton(); });
    dim->object()->SetActive(false);
    return p->object();
}
} // namespace

void RegisterCreditTemplates(Resources& r) {
    r.Register(PopupTypeName(PopupType::CreditPopup), BuildCreditPopup);
}
