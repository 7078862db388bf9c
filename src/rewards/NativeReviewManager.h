#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/device/Device.h"

class Settings;

// Asks the player, at three points of their progress, to rate the game: the device's alert with
// "write feedback" (a mail), "rate" (the store page; on a desktop the page the settings name, and no
// such button without one) and "close". One for the whole run; it keeps nothing about the answer.
class NativeReviewManager : public Component {
public:
    // Object names of the alert's three buttons, top to bottom.
    static constexpr const char* kFeedbackButton = "ReviewFeedback";
    static constexpr const char* kRateButton = "ReviewRate";
    static constexpr const char* kCloseButton = "ReviewClose";

    // The address feedback mails go to (the settings' "feedbackAddress").
    std::string email;

    void Awake() override;

    // Shows the review alert over the game and returns at once.
    void ShowNativeReview();
    // Opens the game's page in the store of the phone (Android or iPhone), or on a desktop the page where
    // the game can be rated; nothing where the settings name none.
    void OpenMarketURL();
    // Opens a mail to `email` with an empty subject and body in the device's mail application.
    void SendEmail();

    // The page where the game is rated on a platform (from the settings); empty where there is none.
    static std::string MarketURL(const Settings& settings, DevicePlatform platform);
};
