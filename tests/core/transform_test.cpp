// Space conventions: left-handed, Y up, Z forward; Euler degrees about Z, then X, then Y.
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

namespace {

// Pins down the axis and angle conventions with turns whose results are easy to work out by hand,
// first for the bare math functions and then for transforms in a parent and child pair. Vectors
// are compared per component within a tolerance, because rotations built from sines and cosines
// rarely land on exact values.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerTurnsAsTheGameExpects) {
    expectNear(quatFromEuler({0, 90, 0}) * vec3::forward, vec3::right);  // yaw right
    expectNear(quatFromEuler({90, 0, 0}) * vec3::forward, vec3::down);   // pitch down
    expectNear(quatFromEuler({0, 0, 90}) * vec3::right, vec3::up);       // roll
    Vec3 e = eulerFromQuat(quatFromEuler({30, 200, 10}));
    // The yaw of 200 must come back as 200, not as the equivalent -160. The wider tolerance allows
    // for the error of a round trip in degrees.
    expectNear(e, {30, 200, 10}, 1e-3f);
}

TEST(Math, LookRotationAndWorldToCamera) {
    // The second argument is the up hint; vec3::up would be parallel to the view direction here
    // and could not fix the roll.
    Quat q = lookRotation(vec3::down, vec3::forward);
    expectNear(q * vec3::forward, vec3::down);
    expectNear(q * vec3::up, vec3::forward);
    // A camera at (0, 0, -10) looking along +Z sees the origin 10 units down its -z axis.
    Mat4 v = worldToCameraMatrix({0, 0, -10}, identityQuat());
    expectNear(Vec3(v * Vec4(0, 0, 0, 1)), {0, 0, -10});
}

TEST(Math, TimersRoundHalfToEven) {
    // Ties go to the even neighbour, so 0.5 gives 0 and 2.5 gives 2, where std::round would give 1
    // and 3.
    EXPECT_EQ(roundHalfEven(0.5f), 0.0f);
    EXPECT_EQ(roundHalfEven(1.5f), 2.0f);
    EXPECT_EQ(roundHalfEven(2.5f), 2.0f);
    EXPECT_EQ(wrapAngle(270), -90);
    // The shortest signed turn: 10 - 350 = -340, and adding a full circle gives 20.
    EXPECT_EQ(deltaAngle(350, 10), 20);
}

TEST(TransformTest, WorldValuesFollowTheParent) {
    EngineFixture f;
    auto& parent = f.spawn("P");
    auto& child = f.spawn("C", &parent);
    parent.transform().setPosition({1, 0, 0});
    parent.transform().setRotation(quatFromEuler({0, 90, 0}));
    child.transform().setLocalPosition({0, 0, 2});
    // The parent's yaw turns the child's local +Z into world +X, so 1 + 2 = 3.
    expectNear(child.transform().position(), {3, 0, 0});
    expectNear(child.transform().forward(), vec3::right);
    child.transform().setPosition({1, 5, 0});
    // Setting the world position solves for the local one: (1, 5, 0) less the parent's (1, 0, 0),
    // with height unaffected by yaw.
    expectNear(child.transform().localPosition(), {0, 5, 0});
}

TEST(TransformTest, DetachKeepsTheWorldPose) {
    EngineFixture f;
    auto& parent = f.spawn("P");
    auto& point = f.spawn("Start", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setLocalScale({2, 2, 2});
    point.transform().setLocalPosition({1, 0, 0});
    point.setParent(nullptr);
    // The parent's scale counts towards the offset, 10 + 2 x 1 = 12, and detaching moves that
    // scale onto the point itself.
    expectNear(point.transform().position(), {12, 0, 0});
    expectNear(point.transform().lossyScale(), {2, 2, 2});
    EXPECT_EQ(point.parent(), nullptr);
}

TEST(TransformTest, LookAtFlatTurnsOnlyAboutTheVertical) {
    EngineFixture f;
    auto& o = f.spawn("Hostage");
    // The target's height of 10 is dropped, leaving the direction (5, 0, 0).
    o.transform().lookAtFlat({5, 10, 0});
    expectNear(o.transform().forward(), vec3::right);
    // The pivot is the object's own position, so it turns in place from +X to -Z.
    o.transform().rotateAround({0, 0, 0}, vec3::up, 90);
    expectNear(o.transform().forward(), vec3::back);
}

}  // namespace
