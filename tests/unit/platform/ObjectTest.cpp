#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"

namespace {
std::vector<std::string>* gLog = nullptr;

struct Probe : Component {
    std::string tag = "p";
    int updates = 0;
    void Awake() override { gLog->push_back(tag + ":Awake"); }
    void OnEnable() override { gLog->push_back(tag + ":OnEnable"); }
    void Start() override { gLog->push_back(tag + ":Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { gLog->push_back(tag + ":OnDisable"); }
    void OnDestroy() override { gLog->push_back(tag + ":OnDestroy"); }
};
} // namespace

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> log;
};

TEST_F(ObjectTest, LifecycleOrder) {
    Runtime rt;
    Object* o = Object::Create("o");
    o->AddComponent<Probe>();
    rt.Frame(0.016f);
    o->SetActive(false);
    rt.Destroy(o);
    rt.Frame(0.016f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:OnDisable", "p:OnDestroy"}));
}

TEST_F(ObjectTest, InactiveObjectWakesWhenActivated) {
    Runtime rt;
    Object* o = Object::Create("o");
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>();
    rt.Frame(0.016f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(p->updates, 0);
    o->SetActive(true);
    rt.Frame(0.016f);
    EXPECT_EQ(log, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start"}));
    EXPECT_EQ(p->updates, 1);
}

TEST_F(ObjectTest, TemplateWakesAfterItsBuilderSetFields) {
    Runtime rt;
    rt.resources.Register("thing", [](Object* parent) {
        Object* o = Object::Create("thing", parent);
        auto* p = o->AddComponent<Probe>();
        p->tag = "configured"; // set after AddComponent, before Awake
        return o;
    });
    rt.resources.Instantiate("thing");
    EXPECT_EQ(log.front(), "configured:Awake");
}

TEST_F(ObjectTest, RefReadsEmptyAfterDestruction) {
    Runtime rt;
    Object* o = Object::Create("o");
    Object* child = Object::Create("child", o);
    Ref<Probe> ref(child->AddComponent<Probe>());
    Ref<Object> objRef(o);
    rt.Destroy(o);
    EXPECT_TRUE(ref) << "destruction completes at the end of the frame";
    rt.Frame(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(ObjectTest, FindByNamePathAndType) {
    Runtime rt;
    Object* root = Object::Create("Canvas");
    Object* panel = Object::Create("Panel", root);
    Object* title = Object::Create("Title", panel);
    title->AddComponent<Probe>();
    EXPECT_EQ(rt.FindObject("Title"), title);
    EXPECT_EQ(rt.FindObject("Canvas/Panel/Title"), title);
    EXPECT_EQ(root->Find("Panel/Title"), title);
    EXPECT_EQ(rt.FindComponent<Probe>(), title->GetComponent<Probe>());
    panel->SetActive(false);
    EXPECT_EQ(rt.FindObject("Title"), nullptr) << "finding by name sees active objects only";
    EXPECT_EQ(rt.FindComponent<Probe>(), nullptr);
    EXPECT_NE(rt.FindComponent<Probe>(true), nullptr);
}

TEST_F(ObjectTest, ScreenLoadKeepsPersistentObjects) {
    Runtime rt;
    rt.resources.Register("A", [](Object*) { return Object::Create("A"); });
    rt.resources.Register("B", [](Object*) { return Object::Create("B"); });
    rt.screens.Activate("A");
    Object* keeper = Object::Create("Manager");
    rt.KeepAcrossScreens(keeper);
    Ref<Object> a(rt.FindObject("A"));
    rt.screens.LoadScreen("B");
    EXPECT_EQ(rt.screens.currentScreen(), "A") << "a load asked during a frame waits for its end";
    rt.Frame(0.016f);
    EXPECT_EQ(rt.screens.currentScreen(), "B");
    EXPECT_FALSE(a);
    EXPECT_EQ(rt.FindObject("Manager"), keeper);
    EXPECT_NE(rt.FindObject("B"), nullptr);
}

TEST_F(ObjectTest, BackgroundLoadWaitsForActivation) {
    Runtime rt;
    rt.resources.Register("A", [](Object*) { return Object::Create("A"); });
    rt.resources.Register("B", [](Object*) { return Object::Create("B"); });
    rt.screens.Activate("A");
    auto op = rt.screens.LoadScreenAsync("B");
    op->allowActivation = false;
    for (int i = 0; i < 10; ++i)
        rt.Frame(0.016f);
    EXPECT_EQ(rt.screens.currentScreen(), "A");
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    op->allowActivation = true;
    rt.Frame(0.016f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(rt.screens.currentScreen(), "B");
}

TEST_F(ObjectTest, SiblingOrder) {
    Runtime rt;
    Object* p = Object::Create("p");
    Object* a = Object::Create("a", p);
    Object* b = Object::Create("b", p);
    Object* c = Object::Create("c", p);
    a->SetAsLastSibling();
    EXPECT_EQ(p->GetChild(0), b);
    EXPECT_EQ(p->GetChild(2), a);
    c->SetSiblingIndex(0);
    EXPECT_EQ(c->GetSiblingIndex(), 0);
    b->SetParent(nullptr);
    EXPECT_EQ(p->childCount(), 2);
    EXPECT_EQ(b->parent(), nullptr);
}

namespace {
// Makes more objects while it is being destroyed, as a manager looked up in OnDestroy would.
struct MakesOnDestroy : Component {
    void OnDestroy() override {
        for (int i = 0; i < 20; ++i)
            Object::Create("late" + std::to_string(i));
    }
};
} // namespace

TEST_F(ObjectTest, ObjectsMadeDuringTeardownAreSafe) {
    auto rt = std::make_unique<Runtime>();
    rt->resources.Register("A", [](Object*) {
        Object* o = Object::Create("A");
        o->AddComponent<MakesOnDestroy>();
        return o;
    });
    rt->resources.Register("B", [](Object*) { return Object::Create("B"); });
    rt->screens.Activate("A");
    rt->screens.LoadScreen("B");
    rt->Frame(0.016f);
    EXPECT_EQ(rt->screens.currentScreen(), "B");
    rt->screens.Activate("A");
    rt.reset(); // the run ends while OnDestroy still makes objects
    SUCCEED();
}
