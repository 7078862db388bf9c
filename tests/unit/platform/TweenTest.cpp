#include <gtest/gtest.h>

#include "platform/anim/TweenManager.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"

namespace {
constexpr float kDt = 1.f / 60.f;
void Advance(Runtime& rt, float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i)
        rt.Frame(kDt);
}

struct Waiter : Component {
    bool done = false;
    Routine WaitFor(Tween t) {
        co_await t.WaitForCompletion();
        done = true;
    }
};
} // namespace

TEST(Tween, FloatReportsEveryStepAndCompletes) {
    Runtime rt;
    std::vector<float> values;
    int completed = 0;
    rt.tweens->Float(0, 100, 0.5f, [&](float v) { values.push_back(v); })
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completed; });
    Advance(rt, 1);
    ASSERT_GE(values.size(), 29u);
    EXPECT_NEAR(values[14], 50, 2);
    EXPECT_FLOAT_EQ(values.back(), 100);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(rt.tweens->ActiveCount(), 0);
}

TEST(Tween, TransformTweensReachTheirTargets) {
    Runtime rt;
    Object* o = Object::Create("o");
    rt.tweens->Scale(o, 2.f, 0.3f);
    rt.tweens->LocalMoveY(o, 40, 0.3f);
    rt.tweens->AnchorPosX(o, -25, 0.3f);
    auto* img = o->AddComponent<Image>();
    rt.tweens->Fade(img, 0.25f, 0.3f);
    Advance(rt, 0.5f);
    EXPECT_FLOAT_EQ(o->rect().localScale.x, 2);
    EXPECT_FLOAT_EQ(o->rect().localPosition().y, 40);
    EXPECT_FLOAT_EQ(o->rect().anchoredPosition.x, -25);
    EXPECT_FLOAT_EQ(img->color.a, 0.25f);
}

TEST(Tween, ZeroDurationSetsAtOnce) {
    Runtime rt;
    Object* o = Object::Create("o");
    rt.tweens->ScaleX(o, 3, 0);
    EXPECT_FLOAT_EQ(o->rect().localScale.x, 3);
}

TEST(Tween, CompleteJumpsToEndWithoutCallbacks) {
    Runtime rt;
    Object* o = Object::Create("o");
    int completed = 0;
    rt.tweens->Scale(o, Vec3{2, 3, 1}, 1).OnComplete([&] { ++completed; });
    rt.tweens->Scale(o, 5.f, 1).SetId(TweenId(Vec2{1, 2})).OnComplete([&] { ++completed; });
    Advance(rt, 0.1f);
    EXPECT_EQ(rt.tweens->CompleteById(TweenId(Vec2{1, 2})), 1) << "identifiers compare by value";
    EXPECT_FLOAT_EQ(o->rect().localScale.x, 5);
    EXPECT_EQ(rt.tweens->Complete(o), 1);
    EXPECT_FLOAT_EQ(o->rect().localScale.y, 3);
    Advance(rt, 0.2f);
    EXPECT_EQ(completed, 0);
}

TEST(Tween, KillStopsWhereItIs) {
    Runtime rt;
    Object* o = Object::Create("o");
    int completed = 0;
    rt.tweens->Scale(o, 2.f, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Advance(rt, 0.5f);
    EXPECT_EQ(rt.tweens->Kill(o), 1);
    float s = o->rect().localScale.x;
    Advance(rt, 1);
    EXPECT_FLOAT_EQ(o->rect().localScale.x, s);
    EXPECT_GT(s, 1.3f);
    EXPECT_LT(s, 1.7f);
    EXPECT_EQ(completed, 0);
}

TEST(Tween, EndlessYoyoRunsUntilKilled) {
    Runtime rt;
    Object* o = Object::Create("o");
    Tween t = rt.tweens->Scale(o, 2.f, 0.25f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    float low = 10, high = 0;
    for (int i = 0; i < 600; ++i) {
        rt.Frame(kDt);
        low = std::min(low, o->rect().localScale.x);
        high = std::max(high, o->rect().localScale.x);
    }
    EXPECT_TRUE(t.IsActive());
    EXPECT_LT(low, 1.05f);
    EXPECT_GT(high, 1.95f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, SafeModeEndsQuietlyWhenTargetDies) {
    Runtime rt;
    Object* o = Object::Create("o");
    int completed = 0;
    rt.tweens->Scale(o, 2.f, 1).OnComplete([&] { ++completed; });
    rt.Destroy(o);
    Advance(rt, 1.5f);
    EXPECT_EQ(rt.tweens->ActiveCount(), 0);
    EXPECT_EQ(completed, 0);
}

TEST(Tween, RecycledSlotsDoNotReviveOldHandles) {
    Runtime rt;
    Tween first = rt.tweens->Float(0, 1, 0.1f, [](float) {});
    Advance(rt, 0.3f);
    EXPECT_FALSE(first.IsActive());
    Tween second = rt.tweens->Float(0, 1, 1, [](float) {});
    EXPECT_FALSE(first.IsActive()) << "a finished tween's handle stays dead after its slot is reused";
    first.Kill();
    EXPECT_TRUE(second.IsActive());
}

TEST(Tween, RoutineWaitsForCompletion) {
    Runtime rt;
    Object* o = Object::Create("o");
    auto* w = o->AddComponent<Waiter>();
    w->StartRoutine(w->WaitFor(rt.tweens->Scale(o, 2.f, 0.2f)));
    Advance(rt, 0.1f);
    EXPECT_FALSE(w->done);
    Advance(rt, 0.2f);
    EXPECT_TRUE(w->done);
}

TEST(Tween, EaseNamesAndEndPoints) {
    for (const char* name : {"OutCirc", "OutQuad", "OutBounce", "OutBack", "InSine", "InOutSine"}) {
        auto e = EaseFromName(name);
        ASSERT_TRUE(e) << name;
        EXPECT_NEAR(EaseValue(*e, 0), 0, 1e-5) << name;
        EXPECT_NEAR(EaseValue(*e, 1), 1, 1e-5) << name;
    }
    EXPECT_FALSE(EaseFromName("Sideways"));
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f), 1.0877f, 1e-3);
}
