// The free-coin buttons' availability colours and the video manager's list of them.
#include "rewards/CoolTimeButton.h"
#include "PopupScreen.h"
#include "frame/GameColor.h"

using namespace popuptest;

namespace {
struct MadeButton {
    Image* bg;
    Text* label;
    CoolTimeButton* cool;
};
// Builds a button outside any popup. Colour and label must be set before InitCoolTimeButton, which
// records them as the state to return to and may turn the button grey at once.
MadeButton MakeButton(const char* name, Color color, const char* label) {
    Object* o = Object::Create(name);
    MadeButton b{o->AddComponent<Image>(), nullptr, nullptr};
    b.bg->color = color;
    b.label = Object::Create("Title", o)->AddComponent<Text>();
    b.label->text = label;
    b.cool = o->AddComponent<CoolTimeButton>();
    b.cool->InitCoolTimeButton(b.bg, b.label);
    return b;
}
const Color kGrey = GameColor::hexToColor("#969088");
const Color kTeal = GameColor::hexToColor("4D9E8F");
using CoolTimeButtons = PopupScreenTest;
} // namespace

TEST_F(CoolTimeButtons, GreyWhileNoVideoThenItsOwnColourAndLabelBack) {
    Open();
    MadeButton b = MakeButton("Watch", kTeal, "Watch");
    EXPECT_EQ(b.bg->color, kGrey) << "no video can be shown yet";
    EXPECT_EQ(b.cool->oriColor, kTeal);

    // The label is changed after the button was made, so a restored label can be told from one
    // that was left alone.
    b.label->text = "Later";
    b.cool->SetAdButton(false);
    EXPECT_EQ(b.bg->color, kGrey);
    EXPECT_EQ(b.label->text, "Later") << "unavailable leaves the label alone";
    b.cool->SetAdButton(true);
    EXPECT_EQ(b.bg->color, kTeal);
    EXPECT_EQ(b.label->text, "Watch") << "available again restores the label it was made with";
}

TEST_F(CoolTimeButtons, AButtonMadeWhileAVideoIsReadyKeepsItsColour) {
    Options o;
    o.videoReady = true;
    Open(o);
    MadeButton b = MakeButton("Watch", kTeal, "Watch");
    EXPECT_EQ(b.bg->color, kTeal);
    // The video stays ready and only the placement is capped, so a button made now starts grey
    // because of the cap alone.
    host->ads().SetCapped("GetCoinRewardVideo", true);
    MadeButton capped = MakeButton("Capped", kTeal, "Watch");
    EXPECT_EQ(capped.bg->color, kGrey) << "a capped placement cannot be shown either";
}

TEST_F(CoolTimeButtons, TheManagerNotifiesTheCurrentScreensButtonsInOrderAndForgetsTheGoneOnes) {
    Open();
    ADManager* ads = adManager();
    // Opening the screen already registered its own free-coin buttons; clearing the list leaves
    // just the two made here.
    ads->ResetCoinAdButtons();
    MadeButton first = MakeButton("First", kTeal, "A");
    MadeButton second = MakeButton("Second", Color::White(), "B");
    EXPECT_EQ(ads->coinAdButtons(), (std::vector<IADButton*>{first.cool, second.cool}));

    rt().Destroy(first.bg->object());
    // The destroyed button is expected to be gone from the list once a frame has run.
    host->Step();
    EXPECT_EQ(ads->coinAdButtons(), (std::vector<IADButton*>{second.cool}));
    ads->SetCoinAdButtons(true);
    // White is the second button's own colour, so becoming available gives back each button's
    // recorded colour and not one common to them.
    EXPECT_EQ(second.bg->color, Color::White());

    ads->ResetCoinAdButtons();
    EXPECT_TRUE(ads->coinAdButtons().empty()) << "a new screen starts with none";
    // A button still on the list would turn grey here, so staying white shows that the reset took
    // it off.
    ads->SetCoinAdButtons(false);
    EXPECT_EQ(second.bg->color, Color::White()) << "a forgotten button hears nothing";
}
