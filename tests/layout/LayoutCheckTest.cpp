// The layout check itself: small trees each made to break one rule must fail it, naming the
// element, and a clean one must pass; and a long German title in the real tutorial popup fails it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LayoutCheck.h"
#include "PopupScreen.h"
#include "frame/UiBuild.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/PixmanRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tutorials/TutorialPopup.h"

using namespace UiBuild;

namespace {
// Dark enough to reach about 11 : 1 on white, so the cases about geometry do not raise a contrast
// fault as well.
const Color kInk = Hex("3a3a3a");
// White on this gives only about 1.78 : 1, the ratio the contrast test below checks, so white text
// on it fails at any size.
const Color kOrange = Hex("ffb41d");

// A bare run drawing a 720 × 1280 screen at the reference scale.
struct Bench {
    Runtime rt;
    PixmanRenderer pixman{720, 1280, 1};
    FontLibrary fonts;
    // Built from references to `pixman` and `fonts`, so it has to stay declared after both:
    // members are constructed in the order they are declared.
    TextRenderer text{pixman, fonts, 0};
    Object* root = nullptr;
    Bench() {
        rt.device.screenWidth = 720;
        rt.device.screenHeight = 1280;
        rt.renderer = &pixman;
        rt.text = &text;
        // The root's name is the first part of every object path, which is why the expected
        // elements below begin with "Screen/".
        root = CanvasRoot("Screen");
        // Texts placed straight on the root are read against this white, so their contrast has a
        // known background.
        FullImage(root, "Backdrop", Color::White());
    }
    // The output size given here repeats the one the constructor sets on the device and the
    // renderer; change them together, or texts are judged against the wrong screen edge.
    std::vector<LayoutFault> Faults(const std::string& lang = "en") {
        return LayoutCheck::Find(rt, {720, 1280}, {"Bench", lang, "720x1280"});
    }
};

// Gives one line per fault for the failure messages, and "none" for an empty list so that a
// message never ends in nothing.
std::string Told(const std::vector<LayoutFault>& faults) {
    std::string out;
    for (const LayoutFault& f : faults)
        out += f.element + ": " + f.kind + " (" + f.detail + ")\n";
    return out.empty() ? "none" : out;
}
} // namespace

// Each case builds its tree on a fresh bench and runs the whole check on it. A case with a kind
// passes when some fault has that kind and that exact element, whatever else is found; a case
// without one passes only when nothing is found.
TEST(LayoutCheck, EachBrokenRuleFailsAndACleanScreenPasses) {
    const struct {
        const char* name;
        std::function<void(Object*)> build;
        const char* kind;    // nullptr: no fault at all
        const char* element; // a path the fault names
    } cases[] = {
        {"a clean popup",
         [](Object* root) {
             Image* panel = ImageAt(root, "Panel", "", Hex("f6f1e9"), {600, 400});
             TextAt(panel->object(), "Title", "Word Collection", 48, kInk, {560, 80}, {0, 120});
             TextAt(panel->object(), "Desc", "Find the words of each category to earn coins.", 30, kInk,
                    {520, 160}, {0, -40});
             // The icon lies within the title's 560 wide rectangle but left of its centred
             // letters. No fault is expected, because what counts is the ink and not the
             // rectangle.
             ImageAt(panel->object(), "Icon", "", kOrange, {60, 60}, {-240, 120});
         },
         nullptr, nullptr},
        {"a long German title in its band",
         [](Object* root) {
             Image* band = ImageAt(root, "TitleBand", "", Hex("f6f1e9"), {600, 100});
             Text* t = TextAt(band->object(), "Title", "Wortsammlungsübersichtsseitenüberschrift", 56, kInk,
                              {400, 80});
             // Kept on one line, the 40 letters would have to fit 400 units, 10 units each at size
             // 56, so the ink must leave the box. With wrapping on, the word could be broken into
             // lines instead.
             t->wrap = false;
         },
         "overflow", "Screen/TitleBand/Title"},
        {"a text beyond the screen's edge",
         [](Object* root) {
             // Counted from the centre, the box reaches from 150 to 450 while the screen ends at
             // 360, so the end of the text falls outside.
             TextAt(root, "Edge", "Level 12", 40, kInk, {300, 80}, {300, 0});
         },
         "offscreen", "Screen/Edge"},
        {"two texts on one spot",
         [](Object* root) {
             TextAt(root, "Coins", "1200", 40, kInk, {200, 60}, {0, 0});
             // Shifted by only 30 and 10 from a box of the same size, so the two inks cross. The
             // expected element joins both paths in the order the texts are built.
             TextAt(root, "Label", "Coins", 40, kInk, {200, 60}, {30, 10});
         },
         "overlap", "Screen/Coins & Screen/Label"},
        {"an icon over its label",
         [](Object* root) {
             Image* button = ImageAt(root, "Watch", "", Hex("f6f1e9"), {300, 100});
             TextAt(button->object(), "Title", "Regarder", 40, kInk, {260, 80});
             // Built after the title and so drawn over it; it covers -120 to -60 from the button's
             // centre, where the word begins. The text's path comes first in the expected element.
             ImageAt(button->object(), "Icon", "", kOrange, {60, 60}, {-90, 0});
         },
         "icon", "Screen/Watch/Title & Screen/Watch/Icon"},
        {"a close button crowding the title",
         [](Object* root) {
             Image* band = ImageAt(root, "TitleBand", "", Hex("f6f1e9"), {600, 100});
             Text* title = TextAt(band->object(), "Title", "Word Collection", 48, kInk, {560, 80});
             // Right alignment brings the ink to the box's edge at 280, which is also where the 60
             // wide button centred on 310 begins. They meet without crossing, which is "touch" and
             // not "icon".
             title->alignment = TextAnchor::MiddleRight;
             ImageAt(band->object(), "CloseButton", "", kOrange, {60, 60}, {310, 0});
         },
         "touch", "Screen/TitleBand/Title & Screen/TitleBand/CloseButton"},
        {"white on the orange theme",
         [](Object* root) {
             Image* pill = ImageAt(root, "Pill", "", kOrange, {400, 100});
             TextAt(pill->object(), "Reward", "Reward", 30, Color::White(), {360, 80});
         },
         "contrast", "Screen/Pill/Reward"},
        {"large text needs only 3 : 1, small text 4.5 : 1",
         [](Object* root) {
             Image* pill = ImageAt(root, "Pill", "", Hex("767676"), {600, 200});
             // #949494 on #767676 is about 1.5 : 1; white on it 4.54 : 1 passes at any size.
             TextAt(pill->object(), "Small", "Next Level", 20, Color::White(), {560, 60}, {0, 40});
             TextAt(pill->object(), "Faint", "Next Level", 20, Hex("949494"), {560, 60}, {0, -40});
         },
         "contrast", "Screen/Pill/Faint"},
        // Ink beyond the lines' box is drawn in rows of its own, and a run starting with an
        // overhanging letter is shifted right by it: neither is cut.
        {"Arabic dots below the line",
         [](Object* root) {
             // The box is 120 high for a single line at size 40, so the dots have ample room; a
             // fault here would come from measuring them against the line instead of the box.
             Text* t = TextAt(root, "Word", "في", 40, kInk, {300, 120});
             t->wrap = false;
         },
         nullptr, nullptr},
        {"a J overhanging the line's start",
         [](Object* root) {
             Text* t = TextAt(root, "Rate", "Jetzt bewerten", 40, kInk, {500, 80});
             // Left alignment puts the J right at the box's edge, where its overhang matters;
             // centred, the text would have space on both sides and the case would show nothing.
             t->alignment = TextAnchor::MiddleLeft;
         },
         nullptr, nullptr},
        {"a screen's text partly under a popup is not looked at",
         [](Object* root) {
             // The text spans -240 to -160 and the panel below ends at -200, so the panel's edge
             // runs through the middle of the letters.
             TextAt(root, "Play", "Play", 40, kInk, {300, 80}, {0, -200});
             // The play button's title half under the popup's panel.
             Object* popups = ImageAt(root, "PopupRoot", "", Color(0, 0, 0, 0), {720, 1280})->object();
             Image* panel = ImageAt(popups, "AskPopup", "", Hex("f6f1e9"), {600, 400});
             TextAt(panel->object(), "Title", "Cloud save", 40, kInk, {560, 80}, {0, 100});
         },
         nullptr, nullptr},
        {"a text under a dimming is not looked at",
         [](Object* root) {
             // White on the white backdrop would be a contrast fault if this text were looked at,
             // so the case passes only when the dimming, built after it, takes it out of the
             // check.
             TextAt(root, "Behind", "Stage 1", 40, Color::White(), {300, 80}, {0, 300});
             FullImage(root, "Dimming", Color(0, 0, 0, 0.7f));
         },
         nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for every case, so that no object of an earlier tree is left to cause faults
        // or hide them.
        Bench bench;
        c.build(bench.root);
        const std::vector<LayoutFault> faults = bench.Faults();
        if (!c.kind) {
            EXPECT_TRUE(faults.empty()) << Told(faults);
            continue;
        }
        bool named = false;
        for (const LayoutFault& f : faults)
            named = named || (f.kind == c.kind && f.element == c.element);
        EXPECT_TRUE(named) << "wanted " << c.kind << " of " << c.element << ", found " << Told(faults);
        // The labels handed to the check must come back on every fault, not just on the wanted
        // one, since they are part of the key a fault is listed under.
        for (const LayoutFault& f : faults) {
            EXPECT_EQ(f.screen, "Bench");
            EXPECT_EQ(f.lang, "en");
            EXPECT_EQ(f.size, "720x1280");
        }
    }
}

// Feeds hand-made placements to the break check, with no renderer involved, so each case depends
// only on the characters and the line ranges.
TEST(LayoutCheck, LineBreaksFollowTheLanguagesRules) {
    // Lines as a breaker set them: [first, last) of the characters, spaces between left out.
    const struct {
        const char* name;
        std::u32string text;
        // The end is exclusive: in "Word Collection" the lines {0, 4} and {5, 15} leave out the
        // space at 4, while {0, 5} and {5, 10} in "Collection" meet with nothing between them, a
        // break inside the word.
        std::vector<std::pair<size_t, size_t>> lines;
        // The column code of the texts table, so Arabic is "af" here, not "ar".
        const char* lang;
        bool bad;
    } cases[] = {
        {"at a space", U"Word Collection", {{0, 4}, {5, 15}}, "en", false},
        {"inside a word", U"Collection", {{0, 5}, {5, 10}}, "en", true},
        {"a lone kana", U"無料で60コイン", {{0, 7}, {7, 8}}, "ja", true},
        {"between Japanese phrases", U"無料で60コイン", {{0, 3}, {3, 8}}, "ja", false},
        {"before closing punctuation", U"コインです。", {{0, 5}, {5, 6}}, "ja", true},
        {"inside a Thai word", U"การตั้งค่า", {{0, 2}, {2, 10}}, "th", true},
        {"Korean at a space", U"게임 방법", {{0, 2}, {3, 5}}, "ko", false},
        {"inside a Korean word", U"게임 방법", {{0, 4}, {4, 5}}, "ko", true},
        {"at a line feed", U"Level\nClear", {{0, 5}, {6, 11}}, "en", false},
        // Arabic comes in visual order: the first line in reading order is the right end.
        {"Arabic at a space", U"ﺏﺎﺘﻛ ﻲﻓ", {{0, 4}, {5, 7}}, "af", false},
        {"Arabic inside a word", U"ﺏﺎﺘﻛ", {{0, 2}, {2, 4}}, "af", true},
        // A name written left to right reads in order only on one line.
        {"Arabic after a name", U"Google Play ﻰﻠﻋ", {{12, 15}, {0, 11}}, "af", false},
        {"Arabic inside a name", U"Google Play ﻰﻠﻋ", {{7, 15}, {0, 6}}, "af", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextPlacement p;
        p.chars = c.text;
        for (auto [a, b] : c.lines)
            p.lines.push_back({a, b, {}});
        // Compares only whether a bad break is reported, not how it is worded.
        EXPECT_EQ(!LayoutCheck::BadBreaks(p, c.lang).empty(), c.bad);
    }
}

TEST(LayoutCheck, ContrastIsTheWcagRatio) {
    // The two extremes: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(LayoutCheck::Contrast(Color::White(), Color::Black()), 21, 0.01);
    // Just above the 4.5 : 1 that small text needs, so a small error in the formula would show
    // here.
    EXPECT_NEAR(LayoutCheck::Contrast(Color::White(), Hex("767676")), 4.54, 0.01);
    // The lighter colour comes second here and the ratio is still above 1, so the order of the
    // arguments must not matter.
    EXPECT_NEAR(LayoutCheck::Contrast(Hex("ffb41d"), Color::White()), 1.78, 0.01);
}

// A known text broken on purpose: the German tutorial title made far too long for its band.
struct LongGermanTitle : popuptest::PopupScreenTest {};

// Reads the title's faults before and after replacing its text, so that the overflow found at the
// end can come only from the longer word.
TEST_F(LongGermanTitle, FailsTheCheckOnTheRealPopup) {
    popuptest::Options o;
    o.lang = "de-DE";
    Open(o);
    popups()->ShowPopup(PopupType::TutorialPopup);
    host->StepSeconds(0.6f);
    BasePopup* popup = popups()->Popup(PopupType::TutorialPopup);
    // Stops here when the popup or its title is missing, as the next lines dereference both.
    ASSERT_TRUE(popup && popup->titleText);
    const std::string path = popup->titleText->object()->Path();
    // Matches the path anywhere in the element, so faults between the title and a neighbour ("a &
    // b") count too. Contrast is left out because a longer text is not meant to change it.
    auto titleFaults = [&] {
        std::vector<std::string> kinds;
        for (const LayoutFault& f :
             LayoutCheck::Find(rt(), {1080, 1920}, {"TutorialPopup", "de", "1080x1920"}))
            if (f.element.find(path) != std::string::npos && f.kind != "contrast") kinds.push_back(f.kind);
        return kinds;
    };
    const std::vector<std::string> before = titleFaults();
    EXPECT_EQ(before, std::vector<std::string>{}) << "the title as shipped";
    // One word of 49 letters without a space, so there is no place to wrap it.
    popup->titleText->text = "Donaudampfschifffahrtsgesellschaftsspielanleitung";
    // The check reads the interface as laid out now, so a frame has to run before the new text is
    // measured.
    host->Step();
    const std::vector<std::string> after = titleFaults();
    EXPECT_NE(std::find(after.begin(), after.end(), "overflow"), after.end()) << path;
}
