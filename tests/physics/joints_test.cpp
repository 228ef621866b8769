// Joints hold two moving bodies together within their limits, counted from the rest pose.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace gs::test {
namespace {

// A heavy block held still by having no gravity, and a bar hanging from it on a joint.
struct Hanging {
    explicit Hanging(PhysicsFixture& f, JointKind kind) {
        GameObject& top = f.box("Top", {0, 3, 0}, {0.4f, 0.2f, 0.4f});
        auto& a = top.add<Rigidbody>();
        a.mass = 1000;
        a.useGravity = false;
        GameObject& bar = f.spawn("Bar", &top);
        bar.transform().setLocalPosition({0, -0.1f, 0});
        bar.add<BoxCollider>().size = {0.1f, 0.8f, 0.1f};
        bar.get<BoxCollider>()->center = {0, -0.4f, 0};
        auto& b = bar.add<Rigidbody>();
        b.mass = 2;
        b.centerOfMass = {0, -0.4f, 0};
        joint = &bar.add<Joint>();
        joint->connectedBody = &a;
        joint->kind = kind;
        joint->axis = {1, 0, 0};
        joint->lowLimit = 0;
        joint->highLimit = 90;
        joint->swingLimit = 30;
        joint->twistLimit = 10;
        joint->limitsFromRest = true;
        this->bar = &bar;
        this->top = &top;
    }
    // How far the bar has swung about x from hanging straight down, in degrees (positive: its
    // lower end went toward -z).
    float swing() const {
        Vec3 down = top->transform().inverseTransformDirection(bar->transform().up() * -1.0f);
        return glm::degrees(std::atan2(-down.z, -down.y));
    }
    Joint* joint;
    GameObject* bar;
    GameObject* top;
};

TEST(PhysicsJoints, AHingeBendsOneWayOnlyAndABallStaysInItsCone) {
    struct Case {
        JointKind kind;
        float push;  // along z, at the bar's lower end
        float lo, hi;
    } cases[] = {
        {JointKind::Hinge, -2, 40, 95},  // bends back, up to its limit
        {JointKind::Hinge, 2, -6, 3},    // will not bend forward
        {JointKind::Ball, 2, -36, -10},  // swings forward, not far past its cone
    };
    for (const Case& c : cases) {
        PhysicsFixture f;
        Hanging h(f, c.kind);
        f.stepFrames(1);
        ASSERT_TRUE(h.joint->isConnected());
        h.bar->get<Rigidbody>()->addForceAtPosition({0, 0, c.push}, {0, 2.1f, 0}, ForceMode::Impulse);
        // The farthest it went the way it was pushed (a pushed-back bar swings to positive angles).
        float most = 0;
        for (int i = 0; i < 25; ++i) {
            f.stepFrames(1);
            most = c.push < 0 ? std::max(most, h.swing()) : std::min(most, h.swing());
        }
        EXPECT_GE(most, c.lo) << "case push " << c.push;
        EXPECT_LE(most, c.hi) << "case push " << c.push;
        EXPECT_NEAR(h.top->transform().position().y, 3, 0.05f) << "the heavy block barely moves";
    }
}

TEST(PhysicsJoints, LetGoWhenEitherBodyStopsMoving) {
    PhysicsFixture f;
    Hanging h(f, JointKind::Ball);
    f.stepFrames(1);
    ASSERT_TRUE(h.joint->isConnected());
    h.top->get<Rigidbody>()->isKinematic = true;
    f.stepFrames(1);
    EXPECT_FALSE(h.joint->isConnected());
    h.top->get<Rigidbody>()->isKinematic = false;
    f.stepFrames(1);
    EXPECT_TRUE(h.joint->isConnected());
    f.e().destroy(*h.top->get<Rigidbody>());
    f.stepFrames(2);
    EXPECT_FALSE(h.joint->isConnected());
    f.stepFrames(10);  // and the world steps on without it
}

}  // namespace
}  // namespace gs::test
