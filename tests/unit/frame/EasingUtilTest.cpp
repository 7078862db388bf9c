/*
 * Checks easing curves at their ends, in the middle and outside the 0 to 1 range, comparing each
 * with a precomputed number. Vector and colour easing are checked by passing one of those curves
 * in as a function.
 */
#include <gtest/gtest.h>

#include "frame/EasingUtil.h"

TEST(EasingUtil, EdgeValues) {
    struct Case {
        const char* what;
        float got, want;
    };
    // For clerp, 350 to 10 is a step of -340, taken as +20, so halfway gives 360, which is not
    // wrapped to 0; 10 to 350 becomes -20 and gives 0. easeOutQuad follows -t(t - 2), which is
    // back at 0 for t = 2.
    const Case cases[] = {
        {"easeOutBack overshoots at 0.5", EasingUtil::easeOutBack(0, 1, 0.5f), 1.0877f},
        {"easeOutBack ends at 1", EasingUtil::easeOutBack(0, 1, 1), 1},
        {"clerp goes the short way across 360", EasingUtil::clerp(350, 10, 0.5f), 360},
        {"clerp the other way", EasingUtil::clerp(10, 350, 0.5f), 0},
        {"punch at 0", EasingUtil::punch(1, 0), 0},
        {"punch at 1", EasingUtil::punch(1, 1), 0},
        {"elastic start", EasingUtil::elastic(2, 5, 0), 2},
        {"elastic end", EasingUtil::elastic(2, 5, 1), 5},
        {"linear clamps", EasingUtil::linear(0, 10, 1.5f), 10},
        {"smoothstep clamps", EasingUtil::smoothstep(0, 10, -1), 0},
        {"smoothstep middle", EasingUtil::smoothstep(0, 10, 0.5f), 5},
        {"spring ends at the end", EasingUtil::spring(0, 1, 1), 1},
        {"easeInExpo has no special case at 0", EasingUtil::easeInExpo(0, 1, 0), 1.f / 1024},
        {"easeOutExpo has no special case at 1", EasingUtil::easeOutExpo(0, 1, 1), 1 - 1.f / 1024},
        {"easeInOutExpo middle", EasingUtil::easeInOutExpo(0, 2, 0.5f), 1},
        {"bounce end", EasingUtil::bounce(0, 1, 1), 1},
        {"easeInOutQuad middle", EasingUtil::easeInOutQuad(0, 4, 0.5f), 2},
        {"easeOutQuad unclamped past 1", EasingUtil::easeOutQuad(0, 1, 2), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.want, 1e-3) << c.what;
}

TEST(EasingUtil, VectorsAndColours) {
    Vec2 v = EasingUtil::EaseVector2(EasingUtil::linear, {0, 10}, {10, 20}, 0.5f);
    EXPECT_EQ(v, Vec2(5, 15));
    // Both colours have alpha 1, so a result of 0 can come only from the last argument being
    // false.
    Color c = EasingUtil::EaseColor(EasingUtil::linear, {0, 0, 0, 1}, {1, 1, 1, 1}, 0.5f, false);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0) << "alpha is 0 when not eased";
    EXPECT_FLOAT_EQ(EasingUtil::EaseColor(EasingUtil::linear, {0, 0, 0, 0}, {1, 1, 1, 1}, 0.5f, true).a,
                    0.5f);
}
