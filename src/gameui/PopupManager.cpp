/*
 * Builds a screen's popups from templates, shows and closes them over one dimming layer, and
 * answers the back key for them. Awake has to run before InitPopups, because CreatePopup finds its
 * template names in the map filled there. No list of open popups is kept here: popupStack() works
 * it out from the runtime's layer stack and popupDic, so a popup counts as shown exactly while its
 * layer is on that stack. Showing goes through ShowPopupWith, and closing by dimming press or back
 * key ends in Close.
 */
#include "gameui/PopupManager.h"

#include <algorithm>

#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "frame/ScreenFlow.h"
#include "frame/SoundManager.h"
#include "frame/TextFit.h"
#include "frame/UiBuild.h"
#include "gameui/BasePopup.h"
#include "gameui/Dimming.h"
#include "gameui/GameContext.h"
#include "gameui/PopupLook.h"
#include "gameui/PopupRoom.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerStack.h"
#include "playerdata/records/PlayerPrefsManager.h"

namespace {
// A kind that PopupsOf returns must also stand here, or CreatePopup finds no template for it and
// returns without a message.
constexpr PopupType kCreatable[] = {PopupType::HintPopup,
                                    PopupType::ShopPopup,
                                    PopupType::TutorialPopup,
                                    PopupType::StageClearPopup,
                                    PopupType::ShowAdPopup,
                                    PopupType::CollectPopup,
                                    PopupType::CollectDetailPopup,
                                    PopupType::CreditPopup,
                                    PopupType::CoinAdPopup,
                                    PopupType::SettingTuto,
                                    PopupType::KoreanTuto,
                                    PopupType::SimpleChineseTuto,
                                    PopupType::TraditionalChineseTuto,
                                    PopupType::AskCloudSyncPopup,
                                    PopupType::AskQuitPopup};

bool Holds(const std::vector<PopupType>& stack, PopupType type) {
    return std::find(stack.begin(), stack.end(), type) != stack.end();
}
} // namespace

void PopupManager::Awake() {
    // Each kind's template is registered under the kind's own name.
    for (PopupType type : kCreatable)
        popupTemplates.emplace(type, PopupTypeName(type));
}

std::vector<PopupType> PopupManager::PopupsOf(SceneType sceneType) const {
    switch (sceneType) {
    case SceneType::InGame: {
        std::vector<PopupType> out{PopupType::HintPopup,          PopupType::ShopPopup,
                                   PopupType::TutorialPopup,      PopupType::StageClearPopup,
                                   PopupType::ShowAdPopup,        PopupType::CollectPopup,
                                   PopupType::CollectDetailPopup, PopupType::AskCloudSyncPopup};
        // The country is read while the list is made, so a later change of country shows only
        // after the next InitPopups. Other countries get no special tutorial.
        switch (GameContext::Of(runtime()).country.currCountryType()) {
        case CountryType::Korean:
            out.push_back(PopupType::KoreanTuto);
            break;
        case CountryType::SimpleChniese:
            out.push_back(PopupType::SimpleChineseTuto);
            break;
        case CountryType::TraditionalChniese:
            out.push_back(PopupType::TraditionalChineseTuto);
            break;
        default:
            break;
        }
        return out;
    }
    case SceneType::SelectLevel:
        return {PopupType::ShopPopup, PopupType::CoinAdPopup, PopupType::AskCloudSyncPopup};
    case SceneType::SelectStage: {
        std::vector<PopupType> out{PopupType::ShopPopup, PopupType::TutorialPopup, PopupType::CreditPopup,
                                   PopupType::CollectPopup, PopupType::AskCloudSyncPopup};
        if (runtime().services.Get<ScreenFlow>().FirstStart()) out.push_back(PopupType::SettingTuto);
        // A phone's back key quits at once; a desktop's Escape asks first.
        if (runtime().device.platform == DevicePlatform::Desktop) out.push_back(PopupType::AskQuitPopup);
        return out;
    }
    default:
        // Such a scene still gets its popup root and dimming layer; ShowPopupWith then returns
        // false for every kind.
        return {};
    }
}

void PopupManager::InitPopups(SceneType sceneType, Object* popupRootParent) {
    Resources& res = runtime().resources;
    Object* root = res.Instantiate(popupRootTemplate, popupRootParent);
    // Without a root nothing has been replaced yet: popupDic, popupRoot and dimming keep what they
    // held.
    if (!root) return;
    root->rect().anchoredPosition = {0, 0};
    root->rect().sizeDelta = {0, 0};
    root->SetAsLastSibling();
    popupRoot = root;

    if (Object* dim = res.Instantiate(dimmingTemplate, root)) {
        // First among the root's children, the dimming stays behind the popups, which are added
        // after it and moved to the end when shown.
        dim->SetAsFirstSibling();
        dim->rect().localScale.x = dim->rect().localScale.y = 1;
        dim->rect().anchoredPosition = {0, 0};
        dim->rect().sizeDelta = {0, 0};
        dimming = dim->GetComponent<Image>();
        if (auto* b = dim->GetComponent<Button>())
            b->onClick.AddListener([self = Ref<PopupManager>(this)] {
                if (self) self->OnPressedDimming();
            });
    }
    // Runs once `dimming` points at the new layer: it hides that layer until a show and stops a
    // fade still running from the previous screen.
    SetDimmingImage(false, 0);

    // The previous screen's popups went with that screen (and their shows with them); the ones of
    // a screen building again no longer answer the back key.
    for (BasePopup* shown : Shown())
        runtime().layers->PopInPlace(shown->object());
    // Only after the loop above: Shown() looks popups up in popupDic, so once it is empty the old
    // entries could no longer be found on the layer stack.
    popupDic.clear();
    for (PopupType type : PopupsOf(sceneType))
        CreatePopup(type);
    // Needs the whole set built with its texts in place, since one size is worked out across all
    // titles.
    FitTitles();
}

void PopupManager::FitTitles() {
    std::vector<Text*> titles;
    for (auto& [type, popup] : popupDic) {
        if (!popup) continue;
        std::vector<BasePopup*> all;
        popup->object()->GetComponentsInChildren<BasePopup>(all, true);
        // A title that follows the popup's content (a category's name) keeps its own size.
        for (BasePopup* p : all)
            if (p->titleText && !p->titleTextKey.empty()) titles.push_back(p->titleText.get());
    }
    titleSize_ = TextFit::ShareOneLineSize(titles, PopupLook::kTitleSize, PopupLook::kTitleShared,
                                           PopupLook::kTitleMin, PopupLook::kTitleWrapMin);
}

void PopupManager::FitTitle(BasePopup& popup) const {
    // titleSize_ is 0 until FitTitles has run, and the standard title size stands in until then.
    if (Text* t = popup.titleText.get())
        TextFit::ShrinkThenWrap(*t, titleSize_ > 0 ? titleSize_ : PopupLook::kTitleSize, PopupLook::kTitleMin,
                                PopupLook::kTitleWrapMin);
}

void PopupManager::CreatePopup(PopupType type) {
    auto it = popupTemplates.find(type);
    if (it == popupTemplates.end()) return;
    Object* o = runtime().resources.Instantiate(it->second, PopupParent(type));
    if (!o) return;
    o->rect().localScale.x = o->rect().localScale.y = 1;
    auto* popup = o->GetComponent<BasePopup>();
    // The object is destroyed and the kind stays out of popupDic, so a later ShowPopup reports it
    // as not initialized.
    if (!popup) {
        Log::Error(std::string("the template ") + it->second + " has no popup on its root");
        runtime().Destroy(o);
        return;
    }
    popup->PreInit();
    popup->SetTexts();
    // Registered last, so Popup(type) still gives nullptr while PreInit and SetTexts run.
    popupDic[type] = popup;
}

Object* PopupManager::PopupParent(PopupType type) {
    if (type != PopupType::SettingTuto || !popupRoot) return popupRoot.get();
    // The first-start language page covers the whole screen, the cross-promotion views above the
    // popups included: it is the first to hear the back key, so it must be what the player sees.
    Object* layer = UiBuild::CanvasRoot("SettingTutoLayer", kSettingTutoBackOrder);
    layer->GetComponent<CanvasScaler>()->matchWidthOrHeight = GameUtil::GetScaleMatch(runtime().device);
    return layer;
}

bool PopupManager::IsInPopupDic(PopupType checkType) const { return Popup(checkType) != nullptr; }

// Gives nullptr both for a kind this screen did not build and for one whose object is gone, so
// callers need only one check.
BasePopup* PopupManager::Popup(PopupType type) const {
    auto it = popupDic.find(type);
    return it == popupDic.end() ? nullptr : it->second.get();
}

// The outer loop follows the layer stack, so the result keeps its order and not popupDic's. Layers
// that are not popups of this screen are skipped: shop, some other overlay, hint gives {ShopPopup,
// HintPopup}.
std::vector<PopupType> PopupManager::popupStack() const {
    std::vector<PopupType> out;
    for (Object* layer : runtime().layers->Layers())
        for (const auto& [type, popup] : popupDic)
            if (popup && popup->object() == layer) out.push_back(type);
    return out;
}

std::vector<BasePopup*> PopupManager::Shown() const {
    std::vector<BasePopup*> out;
    // popupStack() lists only kinds whose popup is still there, so no pointer in the result is
    // null.
    for (PopupType type : popupStack())
        out.push_back(Popup(type));
    return out;
}

// The popup must exist, as Popup(type) is used unchecked at the end; ShowPopupWith tests for it
// first.
void PopupManager::BeginShow(PopupType type) {
    // The cloud question comes up over the screen as it is.
    if (type != PopupType::AskCloudSyncPopup) {
        // This also happens when another popup is already up, so the fade starts again from
        // transparent.
        SetDimmingImage(true, kDimFadeSeconds);
        PlayerPrefsManager& store = GameContext::Of(runtime()).store;
        if (type == PopupType::SimpleChineseTuto || type == PopupType::TraditionalChineseTuto)
            store.SetCanChineseSpecialTuto(true, true);
        else if (type == PopupType::KoreanTuto)
            store.SetCanKoreanSpecialTuto(true, true);
    }
    Popup(type)->object()->SetAsLastSibling();
}

void PopupManager::ShowPopup(PopupType popupType) {
    if (!ShowPopupWith(popupType, [](BasePopup& popup) { popup.ShowPopup(); }))
        Log::Error(std::string(PopupTypeName(popupType)) + " is Not Initialize!!");
}

bool PopupManager::ShowPopupWith(PopupType popupType, const std::function<void(BasePopup&)>& show) {
    BasePopup* popup = Popup(popupType);
    if (!popup) return false;
    // Above the other overlays go the setting tutorial and what is asked over it.
    const bool overTutorial =
        popupType == PopupType::SettingTuto || Holds(popupStack(), PopupType::SettingTuto);
    BeginShow(popupType);
    show(*popup);
    // Filled for this showing: it takes the room its screen has now.
    PopupRoom::Fit(*popup);
    LayerOptions back;
    back.sortOrder = overTutorial ? kSettingTutoBackOrder : kBackOrder;
    // The handler holds Refs and reports the key as unhandled once the manager or the popup is
    // gone. Otherwise it reports it handled, even if the popup used the key itself and stayed
    // open.
    back.onBack = [self = Ref<PopupManager>(this), shown = Ref<BasePopup>(popup)] {
        if (!self || !shown) return false;
        self->OnBackKey(*shown);
        return true;
    };
    // Pushed after `show` has run, so popupStack() does not count this showing while the popup is
    // being filled.
    runtime().layers->PushInPlace(popup->object(), std::move(back));
    return true;
}

void PopupManager::PopHidePopup() {
    std::vector<BasePopup*> shown = Shown();
    if (shown.empty()) {
        Log::Info("Popup Stack count is 0");
        return;
    }
    Close(*shown.back());
}

// The entry leaves the stack before HidePopup, and the stack is read again afterwards. Closing the
// shop over a hint leaves one entry, so the dimming stays; it also stays if HidePopup brings up
// another popup.
void PopupManager::Close(BasePopup& popup) {
    runtime().layers->PopInPlace(popup.object());
    popup.HidePopup();
    if (Shown().empty()) SetDimmingImage(false, 0);
}

void PopupManager::OnPressedDimming() { PopHidePopup(); }

void PopupManager::SetDimmingImage(bool isEnable, float duration) {
    if (dimming) dimming->object()->SetActive(isEnable);
    // The old fade is stopped in both cases, so at most one routine changes the dimming colour.
    // `duration` matters only when switching on.
    StopRoutine(fade_);
    if (isEnable) fade_ = StartRoutine(FadeDimmingIn(runtime(), dimming, kDimColor, duration));
}

void PopupManager::OnBackKey(BasePopup& popup) {
    // Read before the popup reacts, because closing the setting tutorial takes it off the stack
    // and the log test below would then miss it.
    const bool tutorialUp = Holds(popupStack(), PopupType::SettingTuto);
    GameContext::Of(runtime()).sound.PlayEffect(EffectSound::Touch);
    if (popup.TakeBackKey()) return;
    Close(popup);
    if (!tutorialUp) Log::Info("POP HIDE POPUP by esc!");
}
