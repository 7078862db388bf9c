/*
 * Checks that the six comparison operators agree on one order, with the stage compared first and
 * the level breaking ties, and that the text form is fixed.
 */
#include "base/StageLevel.h"

#include <gtest/gtest.h>

TEST(StageLevel, OrdersByStageThenLevel) {
    struct Case {
        StageLevel a, b;
        bool less, equal;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, false, true},   {{0, 5}, {0, 6}, true, false}, {{0, 99}, {1, 0}, true, false},
        {{2, 0}, {1, 40}, false, false}, {{3, 7}, {3, 7}, false, true}, {{1, 3}, {1, 2}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
        // Two flags settle all six operators; {0, 99} sorts before {1, 0} because the stage
        // outweighs the larger level.
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_EQ(c.a > c.b, !c.less && !c.equal);
        EXPECT_EQ(c.a <= c.b, c.less || c.equal);
        EXPECT_EQ(c.a >= c.b, !c.less);
    }
}

TEST(StageLevel, TextFormIsPlainDecimal) {
    EXPECT_EQ((StageLevel{10, 6}).ToString(), "(STAGE Idx): 10 / (LEVEL Idx): 6");
    EXPECT_EQ((StageLevel{0, 30}).ToString(), "(STAGE Idx): 0 / (LEVEL Idx): 30");
}
