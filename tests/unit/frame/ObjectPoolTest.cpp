/*
 * Checks that a pool built from a registered template makes its first objects up front, switched
 * off, under the given parent, adds another batch when it runs dry, and hands a returned object
 * out again. Each test creates its Runtime first, because the templates are registered in its
 * resources.
 */
#include <gtest/gtest.h>

#include "frame/ObjectPool.h"
#include "platform/ui/Image.h"

TEST(ObjectPool, GrowsByItsCountAndRenumbers) {
    Runtime rt;
    rt.resources.Register("cellTemplate", [](Object* parent) {
        Object* o = Object::Create("x", parent);
        o->AddComponent<Image>();
        return o;
    });
    Object* parent = Object::Create("Parent");
    ObjectPool<Image> pool("cellTemplate", "cell", parent, 3, 3);
    EXPECT_EQ(parent->childCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(parent->GetChild(i)->activeSelf());
    std::vector<Image*> got;
    for (int i = 0; i < 4; ++i)
        got.push_back(pool.Pop(true));
    EXPECT_EQ(parent->childCount(), 6) << "the fourth pop allocates three more";
    // The second batch sits at child indices 3 to 5, yet its names count from cell0, so names do
    // not identify an object under the parent.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(parent->GetChild(3 + i)->name, "cell" + std::to_string(i));
    EXPECT_TRUE(got[3]->object()->activeSelf());
    pool.Push(got[0]);
    EXPECT_FALSE(got[0]->object()->activeSelf());
    EXPECT_EQ(pool.Pop(false), got[0]);
}

TEST(ObjectPool, EmptyPoolWithoutGrowthGivesNothing) {
    Runtime rt;
    rt.resources.Register("t", [](Object* p) { return Object::Create("t", p); });
    // With both counts at 0 nothing is made up front and nothing can be added, so Pop answers
    // null.
    ObjectPool<Component> pool("t", "t", nullptr, 0, 0);
    EXPECT_EQ(pool.Pop(true), nullptr);
}
