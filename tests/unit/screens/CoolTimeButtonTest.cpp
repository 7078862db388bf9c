// The free-coin buttons' availability colours and the video manager's list of them.
#include <gtest/gtest.h>

#include "frame/GameColor.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/ADManager.h"
#include "rewards/CoolTimeButton.h"

namespace {
struct Button {
    Image* bg;
    Text* label;
    CoolTimeButton* cool;
};
// Needs only a live Runtime and no screen. The component is initialised last, when the image
// colour and the label text it records are in place.
Button MakeButton(const char* name, Color color, const char* label) {
    Object* o = Object::Create(name);
    Button b{o->AddComponent<Image>(), nullptr, nullptr};
    b.bg->color = color;
    b.label = Object::Create("Title", o)->AddComponent<Text>();
    b.label->text = label;
    b.cool = o->AddComponent<CoolTimeButton>();
    b.cool->InitCoolTimeButton(b.bg, b.label);
    return b;
}
const Color kGrey = GameColor::hexToColor("#bab6b1");
const Color kTeal = GameColor::hexToColor("75BCAF");
} // namespace

// Runs on a bare Runtime with no video service, where a new button has to start grey. Its own teal
// is still recorded, so the later switch to available can restore it.
TEST(CoolTimeButton, GreyWhileNoVideoThenItsOwnColourAndLabelBack) {
    Runtime rt;
    Button b = MakeButton("Watch", kTeal, "Watch");
    EXPECT_EQ(b.bg->color, kGrey) << "no video can be shown yet";
    EXPECT_EQ(b.cool->oriColor, kTeal);

    b.label->text = "Later";
    // Sent while the button is already grey, with a label that differs from the recorded one;
    // neither may change.
    b.cool->SetAdButton(false);
    EXPECT_EQ(b.bg->color, kGrey);
    EXPECT_EQ(b.label->text, "Later") << "unavailable leaves the label alone";
    // SetAdButton is called directly, so the button follows what it is told and does not ask the
    // manager whether a video exists.
    b.cool->SetAdButton(true);
    EXPECT_EQ(b.bg->color, kTeal);
    EXPECT_EQ(b.label->text, "Watch") << "available again restores the label it was made with";
}

TEST(ADManager, NotifiesTheCurrentScreensButtonsInOrderAndForgetsTheGoneOnes) {
    Runtime rt;
    ADManager* ads = ADManager::Instance();
    Button first = MakeButton("First", kTeal, "A");
    Button second = MakeButton("Second", Color::White(), "B");
    // The buttons joined the list while being initialised, with no separate call here, and the
    // list keeps the order in which they were made.
    EXPECT_EQ(ads->coinAdButtons(), (std::vector<IADButton*>{first.cool, second.cool}));

    rt.Destroy(first.bg->object());
    // One frame is run after the destroy request before the list is read; by then only the second
    // button may be left, or a later notification would reach a dead component.
    rt.Frame(1.f / 60);
    EXPECT_EQ(ads->coinAdButtons(), (std::vector<IADButton*>{second.cool}));
    // The second button began white and was greyed when made, so white here means that the
    // notification reached it.
    ads->SetCoinAdButtons(true);
    EXPECT_EQ(second.bg->color, Color::White());

    ads->ResetCoinAdButtons();
    EXPECT_TRUE(ads->coinAdButtons().empty()) << "a new screen starts with none";
    // If the button were still listed, this call would turn it grey.
    ads->SetCoinAdButtons(false);
    EXPECT_EQ(second.bg->color, Color::White()) << "a forgotten button hears nothing";
}

// Covers a manager with nothing behind it: both kinds report that they cannot be shown, and a
// request to show one is dropped without an error.
TEST(ADManager, WithoutAVideoServiceNothingCanStart) {
    Runtime rt;
    ADManager* ads = ADManager::Instance();
    for (RewardVideoType t : {RewardVideoType::GetCoinRewardVideo, RewardVideoType::GetCoinRewardVideox3}) {
        EXPECT_FALSE(ads->CanShowAdVideo(t)) << RewardVideoTypeName(t);
        ads->ShowRewardedVideo(t);
        // The flag must stay false after a refused start; left true, it would tell later presses
        // that a video is running when none will ever close.
        EXPECT_FALSE(ads->isRewardVideoPlaying);
    }
    EXPECT_STREQ(RewardVideoTypeName(RewardVideoType::GetCoinRewardVideo), "GetCoinRewardVideo");
    EXPECT_STREQ(RewardVideoTypeName(RewardVideoType::GetCoinRewardVideox3), "GetCoinRewardVideox3");
    // Fixes the enum's number as well as the names above, so a change in order does not pass
    // unnoticed.
    EXPECT_EQ(static_cast<int>(RewardVideoType::GetCoinRewardVideox3), 1);
}
