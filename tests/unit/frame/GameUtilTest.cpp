/*
 * Checks the layout values derived from the screen size, and the components that shift or shrink
 * objects on notched screens.
 */
#include <gtest/gtest.h>

#include "frame/GameUtil.h"
#include "frame/SafeAreaSetter.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

TEST(GameUtil, ScreenMetrics) {
    struct Case {
        int w, h;
        int normalizedWidth;
        float scaleMatch;
        bool notched;
    };
    // The normalised width is the width scaled to a height of 1280, with the fraction cut: 1080 x
    // 1280 / 2340 is 590.77 and gives 590. The two tall screens also switch the scale match to 0.
    const Case cases[] = {
        {1080, 1920, 720, 1, false},
        {1080, 2340, 590, 0, true},
        {1536, 2048, 960, 1, false},
        {1125, 2436, 591, 0, true},
    };
    for (const Case& c : cases) {
        Device d;
        d.screenWidth = c.w;
        d.screenHeight = c.h;
        EXPECT_EQ(GameUtil::GetNormalizedWidth(d), c.normalizedWidth) << c.w << "x" << c.h;
        EXPECT_EQ(GameUtil::GetScaleMatch(d), c.scaleMatch) << c.w << "x" << c.h;
        EXPECT_EQ(GameUtil::IsIphoneX(d), c.notched) << c.w << "x" << c.h;
    }
}

TEST(SafeArea, MovesOnlyOnNotchedScreens) {
    for (auto [h, moved] : {std::pair{1920, 0.f}, {2340, 62.f}}) {
        // A new runtime for each height, with the screen size set before the components are added.
        Runtime rt;
        rt.device.screenWidth = 1080;
        rt.device.screenHeight = h;
        Object* o = Object::Create("bar");
        auto* setter = o->AddComponent<SafeAreaSetter>(); // creation step with both flags off: no shift
        setter->BottomAttach(62);
        EXPECT_FLOAT_EQ(o->rect().anchoredPosition.y, moved) << h;
        Object* s = Object::Create("scaled");
        s->AddComponent<SafeAreaScaler>();
        EXPECT_FLOAT_EQ(s->rect().localScale.x, moved > 0 ? 0.9f : 1.f);
    }
}
