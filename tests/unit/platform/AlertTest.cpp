#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiScene.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerStack.h"

namespace {
constexpr float kDt = 1.f / 60.f;

// A 720 × 1280 screen under a full-screen button, and an alert of three buttons over it.
struct AlertScreen {
    Runtime rt;
    int screenClicks = 0;
    std::vector<std::string> chosen;
    Alert* alert = nullptr;
    AlertScreen() {
        ClickCountingScreen(rt, screenClicks);
        AlertContent content;
        content.title = "Title";
        content.message = "A message long enough to take a second line in the card of the alert.";
        for (const char* name : {"First", "Second", "Third"})
            content.buttons.push_back({name, name, [this, name] { chosen.push_back(name); }});
        content.cancelButton = 2;
        alert = Alert::Show(rt, content);
        rt.Frame(kDt);
    }
    void Tap(Vec2 px) { TapAt(rt, px); }
    void Back() {
        rt.input.BeginFrame();
        rt.input.backKeyDown = true;
        rt.Frame(kDt);
        rt.input.BeginFrame();
        rt.Frame(kDt);
    }
    Vec2 CenterOf(const char* name) { return rt.FindObject(name)->rect().PixelRect().Center(); }
};
} // namespace

// Each way of answering runs exactly its button's action and closes the alert; nothing reaches the
// screen below.
TEST(Alert, EachChoiceRunsItsActionOnceAndCloses) {
    const struct {
        const char* tap; // nothing: the back key
        const char* runs;
    } cases[] = {{"First", "First"}, {"Second", "Second"}, {"Third", "Third"}, {nullptr, "Third"}};
    for (const auto& c : cases) {
        AlertScreen s;
        ASSERT_EQ(s.rt.layers->Top(), s.alert->object());
        ASSERT_NE(s.rt.FindObject("First"), nullptr);
        if (c.tap)
            s.Tap(s.CenterOf(c.tap));
        else
            s.Back();
        EXPECT_EQ(s.chosen, (std::vector<std::string>{c.runs})) << (c.tap ? c.tap : "back");
        EXPECT_EQ(s.rt.FindObject(Alert::kRootName), nullptr);
        EXPECT_EQ(s.rt.layers->Top(), nullptr);
        EXPECT_EQ(s.screenClicks, 0);
    }
}

TEST(Alert, IsModalAndLaysItsButtonsOutStackedInsideTheCard) {
    AlertScreen s;
    s.Tap({40, 40});                   // the dimmed screen, outside the card
    s.Tap(s.CenterOf("AlertMessage")); // the card, off the buttons
    EXPECT_TRUE(s.chosen.empty());
    EXPECT_EQ(s.screenClicks, 0) << "the dimming takes the taps meant for the screen";
    EXPECT_NE(s.rt.FindObject(Alert::kRootName), nullptr) << "only a button closes it";

    Rect card = s.rt.FindObject("AlertCard")->rect().PixelRect();
    float above = card.y + card.h; // y up: the title is the highest, the last button the lowest
    for (const char* name : {"AlertTitle", "AlertMessage", "First", "Second", "Third"}) {
        Rect r = s.rt.FindObject(name)->rect().PixelRect();
        EXPECT_LT(r.Center().y, above) << name << " lies below the one before";
        EXPECT_GE(r.x, card.x - 0.5f) << name;
        EXPECT_LE(r.x + r.w, card.x + card.w + 0.5f) << name;
        EXPECT_GE(r.y, card.y - 0.5f) << name << " inside the card";
        EXPECT_LE(r.y + r.h, above + 0.5f) << name << " does not overlap the one above";
        above = r.Center().y;
    }
    s.alert->Choose(0);
    s.alert->Choose(1); // a second answer to a closed alert does nothing
    EXPECT_EQ(s.chosen, (std::vector<std::string>{"First"}));
}
