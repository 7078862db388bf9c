#pragma once
#include <string>
#include <vector>

#include "base/CountryType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Image;
class CheckCountry;
class CanvasScaler;

// The first screen: the logo of the content language, the once-per-run start-up, the content
// language settled (asking the player on a first start on Korean and Japanese phones), then Loading.
class Splash : public Component {
public:
    Ref<Image> bgImage;
    Ref<Image> logoImage;
    Ref<CheckCountry> checkCountry;
    std::vector<std::string> splash; // logo sprites, indexed by CountryType - 1
    bool isWaitingSplash = false;
    Ref<CanvasScaler> scaler;

    void Start() override;
    // A choice of the chooser: applies the language, shows its logo, lets the start-up go on.
    void OnPressedCountry(int countryIdx);

private:
    Routine CheckLogoEnd();
    void ShowLogo(CountryType ct);
    void ApplyInPlace(CountryType ct);
};

// Sizes a full-screen background: its width becomes the normalised width, its height follows.
void SizeBackground(Image* bg);
// Shows the logo sprite of a language at 0.66 of its own pixel size (the logo is clear until then).
void ShowLogoSprite(Image* logo, const std::vector<std::string>& sprites, CountryType ct);
