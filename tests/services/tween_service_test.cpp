/*
 * Checks that moves started on the tween service advance with game time, add up on one object and
 * call back once at the end. Each TweenTest builds an engine with the services installed, starts
 * moves, steps time and compares local positions. Further cases cover cancelling, destroying
 * objects midway or from a callback, and the easing curves themselves.
 */
#include "platform/services/tween_service.h"

#include <gtest/gtest.h>

#include "platform/services/services.h"
#include "tests/support/engine_fixture.h"

namespace gs {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TweenTest : public ::testing::Test {
protected:
    // Frames of 0.1 s make one second ten steps, so positions build up rounding errors and are
    // compared with a tolerance.
    TweenTest() : e(0.1f) { installServices(e.e(), true); }
    TweenService& tweens() { return *e.e().service<TweenService>(); }
    test::EngineFixture e;
};

TEST_F(TweenTest, MovesByDeltaOverItsTimeAndCallsOnCompleteOnce) {
    auto& text = e.spawn("Floating");
    text.transform().setLocalPosition({1, 1, 0});
    int completed = 0;
    // The vector is an offset from the start, not a target: (1,1,0) + (3,4,0) ends at (4,5,0).
    tweens().moveBy(text, {3, 4, 0}, 2.0f, [&] { ++completed; });
    e.stepSeconds(1.0);
    Vec3 half = text.transform().localPosition();
    // The default ease-out covers more than half the way in the first half of the time.
    EXPECT_GT(half.x, 1 + 1.5f);
    EXPECT_LT(half.x, 1 + 3.0f);
    EXPECT_EQ(completed, 0);
    e.stepSeconds(1.0);
    expectNear(text.transform().localPosition(), {4, 5, 0});
    EXPECT_EQ(completed, 1);
    e.stepSeconds(1.0);
    expectNear(text.transform().localPosition(), {4, 5, 0});
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, SlowsWithTheTimeScale) {
    auto& obj = e.spawn("Slow");
    bool done = false;
    tweens().moveBy(obj, {0, 10, 0}, 1.0f, Ease::Linear, [&] { done = true; });
    // At half speed one real second advances the move by 0.5 s, so y is 5 of 10 and the callback
    // has to wait for the next second.
    e.e().clock().timeScale = 0.5f;
    e.stepSeconds(1.0);
    expectNear(obj.transform().localPosition(), {0, 5, 0});
    EXPECT_FALSE(done);
    e.stepSeconds(1.0);
    expectNear(obj.transform().localPosition(), {0, 10, 0});
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, MovesOnOneObjectAddUpAndCancelStopsInPlace) {
    auto& obj = e.spawn("Both");
    tweens().moveBy(obj, {2, 0, 0}, 1.0f, Ease::Linear);
    tweens().moveBy(obj, {0, 0, 4}, 1.0f, Ease::InOutQuad);
    // Runs halfway before it is cancelled, so 50 of its 100 units remain. The three moves can
    // share the object only because each adds its own share instead of writing an absolute
    // position.
    int cancelled = tweens().moveBy(obj, {0, 100, 0}, 1.0f, Ease::Linear, [] { FAIL(); });
    e.stepSeconds(0.5);
    tweens().cancel(cancelled);
    e.stepSeconds(1.0);
    expectNear(obj.transform().localPosition(), {2, 50, 4});
}

TEST_F(TweenTest, ObjectDestroyedMidwayIsDroppedQuietly) {
    auto& obj = e.spawn("Gone");
    bool called = false;
    tweens().moveBy(obj, {1, 0, 0}, 1.0f, [&] { called = true; });
    e.stepSeconds(0.3);
    // At 0.3 s the move is unfinished; its entry must go with the object, without a callback.
    e.e().destroy(obj);
    e.stepSeconds(1.0);
    EXPECT_FALSE(called);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(TweenTest, OnCompleteMayDestroyTheObjectAndStartAnotherTween) {
    auto& root = e.spawn("Root");
    auto& child = e.spawn("Text", &root);
    auto& other = e.spawn("Other");
    // The callback changes the tween list and destroys the moved child through its parent while
    // the service is still handling that very tween. The new move starts at about 0.5 s and ends
    // near 1.0 s, within the 1.2 s stepped.
    tweens().moveBy(child, {0, 1, 0}, 0.5f, [&] {
        tweens().moveBy(other, {1, 0, 0}, 0.5f, Ease::Linear);
        e.e().destroy(root);
    });
    e.stepSeconds(1.2);
    EXPECT_EQ(e.scene().find("Root"), nullptr);
    expectNear(other.transform().localPosition(), {1, 0, 0});
}

TEST(Ease, EveryEaseRunsFromZeroToOne) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic}) {
        EXPECT_FLOAT_EQ(applyEase(ease, 0), 0);
        EXPECT_FLOAT_EQ(applyEase(ease, 1), 1);
        // Input past the end is held at 1, so a frame that overshoots the duration does not
        // overshoot the target.
        EXPECT_FLOAT_EQ(applyEase(ease, 2), 1);
        float previous = 0;
        for (int i = 1; i <= 20; ++i) {
            float v = applyEase(ease, i / 20.0f);
            // Equal neighbours are allowed; only a step backwards fails.
            EXPECT_GE(v, previous);
            previous = v;
        }
    }
}

}  // namespace
}  // namespace gs
