/*
 * Checks that a singleton component makes its own object on first use, that a later copy destroys
 * itself, and that the instance lives through screen loads but is made anew in the next Runtime.
 * The inits counter is static and outlasts a run, so a test sets it to 0 before counting.
 */
#include <gtest/gtest.h>

#include "frame/Singleton.h"

namespace {
struct TestManager : Singleton<TestManager> {
    static inline int inits = 0;
    void Awake() override {
        // Counts just the Awake calls in which AwakeAsPersistent returns true; a rejected copy
        // must leave the number alone.
        if (AwakeAsPersistent()) ++inits;
    }
};
} // namespace

TEST(Singleton, CreatesOnFirstUseAndKillsSecondCopy) {
    Runtime rt;
    rt.resources.Register("A", [](Object*) { return Object::Create("A"); });
    rt.resources.Register("B", [](Object*) { return Object::Create("B"); });
    rt.screens.Activate("A");
    TestManager::inits = 0;
    TestManager* first = TestManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object()->name, "TestManager");
    EXPECT_EQ(TestManager::inits, 1);
    EXPECT_EQ(TestManager::Instance(), first);

    // A second copy placed in a screen destroys itself.
    Object* copy = Object::Create("Copy");
    copy->AddComponent<TestManager>();
    EXPECT_TRUE(copy->IsDestroying());
    EXPECT_EQ(TestManager::inits, 1);

    // The instance survives screen loads.
    rt.screens.LoadScreen("B");
    rt.Frame(0.016f);
    EXPECT_EQ(TestManager::Instance(), first);
}

TEST(Singleton, RegistryBelongsToTheRun) {
    TestManager* a;
    {
        // The first run ends with this scope. That rt2 makes its own instance is shown by inits
        // going from 0 to 1, not by comparing a with b, since a new object may get an old address.
        Runtime rt;
        a = TestManager::Instance();
        ASSERT_NE(a, nullptr);
    }
    Runtime rt2;
    TestManager::inits = 0;
    TestManager* b = TestManager::Instance();
    EXPECT_EQ(TestManager::inits, 1) << "a new run makes its own instance";
    EXPECT_TRUE(b->object()->activeInHierarchy());
}
