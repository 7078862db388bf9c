/*
 * Settles the content language at start-up, then hands over to the loading screen. Start applies a
 * stored country at once; without one it goes by the phone's language, either applying a language
 * or opening the chooser. A choice ends in OnPressedCountry, which clears the waiting flag that
 * CheckLogoEnd polls before it moves on. The two free functions work from plain arguments, so they
 * need no splash object.
 */
#include "frame/Splash.h"

#include "frame/CheckCountry.h"
#include "frame/CountryManager.h"
#include "frame/GameUtil.h"
#include "frame/PlayerSettingsStore.h"
#include "frame/ScreenFlow.h"
#include "frame/StartupParticipants.h"
#include "platform/anim/TweenManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void SizeBackground(Image* bg) {
    if (!bg) return;
    Vec2& size = bg->rect().sizeDelta;
    const Device& d = bg->runtime().device;
    float width = static_cast<float>(GameUtil::GetNormalizedWidth(d));
    // The height is scaled before the width is overwritten, since the ratio needs the old width:
    // 720 x 1280 at a normalised width of 800 becomes 800 x 1422. A width of zero skips the
    // division.
    if (size.x > 0) size.y *= width / size.x;
    size.x = width;
    // On tall screens the canvas matches the width and is taller than the reference, so a
    // background of the normalised width would leave bands; scale it up until it covers.
    Object* root = bg->object()->parent();
    auto* canvas = root ? root->GetComponentInParent<Canvas>() : nullptr;
    if (!canvas || size.x <= 0 || size.y <= 0) return;
    canvas->FitToScreen({float(d.screenWidth), float(d.screenHeight)});
    Vec2 area = canvas->rect().Size();
    // The larger ratio wins so that both sides are covered, and 1 is the floor so the picture is
    // not scaled down: 800 x 1422 in an area of 800 x 1600 gives about 1.125.
    float cover = std::max({1.f, area.x / size.x, area.y / size.y});
    bg->rect().localScale = {cover, cover, 1};
}

void ShowLogoSprite(Image* logo, const std::vector<std::string>& sprites, CountryType ct) {
    // The list starts at the language with value 1; a value outside the list leaves the logo as it
    // was.
    int idx = static_cast<int>(ct) - 1;
    if (!logo || idx < 0 || idx >= static_cast<int>(sprites.size())) return;
    logo->sprite = sprites[idx];
    logo->SetNativeSize(0.66f);
    // Drawn from now on; the sprite shows once its raster is made, nothing before.
    logo->color = Color::White();
}

void CheckCountry::InitCheckCountry(CountryType ct) {
    Text* native = nullptr;
    // Just one of the two native-language buttons stays active beside the English one; a country
    // other than Japanese gets the Korean button.
    if (ct == CountryType::Japanese) {
        korObj->SetActive(false);
        japObj->SetActive(true);
        native = japanText.get();
    } else {
        korObj->SetActive(true);
        japObj->SetActive(false);
        native = koreanText.get();
    }
    // The same key for both: the interface language gives the Korean or the Japanese wording.
    native->text = GameUtil::GetTextValue("choiceTextKorean", native);
    titleText->text = GameUtil::GetTextValue("choiceTextTitle", titleText.get());
    englishText->text = GameUtil::GetTextValue("choiceTextEnglish", englishText.get());
}

void Splash::ApplyInPlace(CountryType ct) {
    runtime().services.Get<CountryManager>().ApplyCountryType(ct, false);
}

void Splash::ShowLogo(CountryType ct) { ShowLogoSprite(logoImage.get(), splash, ct); }

void Splash::Start() {
    Runtime& rt = runtime();
    ScreenFlow& flow = rt.services.Get<ScreenFlow>();
    const StartupParticipants& participants = rt.services.Get<StartupParticipants>();
    if (flow.FirstAccess()) {
        rt.time.targetFrameRate = 60; // one pointer only: the input layer tracks a single pointer
        Log::SetEnabled(false);
        rt.tweens->Init(true, true, true);
        participants.Each([](StartupParticipant& p) { p.OnFirstSplash(); });
    }
    participants.Each([](StartupParticipant& p) { p.OnStartScreen(); });
    CountryManager& cm = rt.services.Get<CountryManager>();
    cm.SetLanguage();
    if (scaler) scaler->matchWidthOrHeight = GameUtil::GetScaleMatch(rt.device);
    CountryType stored = rt.services.Get<PlayerSettingsStore>().StoredCountry();
    CountryType suggested = cm.GetCountryBySystemLanguage();
    // With nothing stored, the logo follows the phone's language even while the chooser is open;
    // OnPressedCountry then shows the logo of the choice.
    ShowLogo(stored != CountryType::None ? stored : suggested);
    SizeBackground(bgImage.get());
    isWaitingSplash = false;
    if (stored != CountryType::None) {
        flow.SetFirstStart(false);
        ApplyInPlace(stored);
    } else {
        flow.SetFirstStart(true);
        if (GameUtil::IsSelectLanguegePackCountry(suggested)) {
            isWaitingSplash = true;
            checkCountry->InitCheckCountry(suggested);
        } else if (suggested == CountryType::TraditionalChniese) {
            ApplyInPlace(CountryType::TraditionalChniese);
        } else if (suggested == CountryType::SimpleChniese) {
            ApplyInPlace(CountryType::SimpleChniese);
        } else {
            ApplyInPlace(CountryType::English);
        }
    }
    checkCountry->object()->SetActive(isWaitingSplash);
    // Started after the flag is settled, because the routine reads it to decide whether to wait
    // for the chooser.
    StartRoutine(CheckLogoEnd());
}

Routine Splash::CheckLogoEnd() {
    Runtime& rt = runtime();
    while (rt.platformSplashShowing)
        co_await NextFrame{};
    while (isWaitingSplash)
        co_await NextFrame{};
    rt.services.Get<ScreenFlow>().ToLoadingThenStageSelect();
}

void Splash::OnPressedCountry(int countryIdx) {
    auto ct = static_cast<CountryType>(countryIdx);
    // The language is applied before the flag drops, as CheckLogoEnd leaves for the loading screen
    // once it sees the flag false.
    ApplyInPlace(ct);
    ShowLogo(ct);
    checkCountry->object()->SetActive(false);
    isWaitingSplash = false;
}
