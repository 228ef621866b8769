// Bodies: gravity, the kinematic switch, forces at a point, drag and torque.
#include <gtest/gtest.h>

#include <limits>

#include "tests/physics/physics_fixture.h"

using namespace gs;
using gs::test::PhysicsFixture;

TEST(PhysicsBodies, DynamicFallsKinematicStaysAndTheSwitchWorksBothWays) {
    PhysicsFixture f;
    auto& rock = f.ball("Rock", {0, 10, 0}, 0.5f);
    auto& rockBody = rock.add<Rigidbody>();
    auto& para = f.ball("Para", {5, 10, 0}, 0.5f);
    auto& paraBody = para.add<Rigidbody>();
    paraBody.isKinematic = true;

    f.stepSeconds(1.0);
    // Free fall for one second: about g / 2.
    EXPECT_NEAR(rock.transform().position().y, 10 - 9.81f / 2, 0.2f);
    EXPECT_NEAR(rockBody.velocity().y, -9.81f, 0.2f);
    EXPECT_FLOAT_EQ(para.transform().position().y, 10.0f);

    // Frozen mid-air, then let go again (what a hit parachuting zombie goes through).
    rockBody.isKinematic = true;
    // One step lets the body take over the switch before the height it must hold is noted.
    f.stepFrames(1);
    float held = rock.transform().position().y;
    f.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(rock.transform().position().y, held);
    // Released half a second long, it falls about 9.81 * 0.25 / 2 = 1.2 units, from 10 to roughly
    // 8.8.
    paraBody.isKinematic = false;
    f.stepSeconds(0.5);
    EXPECT_LT(para.transform().position().y, 9.0f);
    rockBody.isKinematic = false;
    f.stepFrames(1);
    // One step of gravity gives about -0.196. The nearly -9.81 from before the freeze must be
    // gone, not resumed.
    EXPECT_NEAR(rockBody.velocity().y, -9.81f * 0.02f, 1e-3f) << "let go, it falls from rest";

    // A kinematic body follows its transform, and queries see it there.
    para.transform().setPosition({5, 20, 0});
    paraBody.isKinematic = true;
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(para.transform().position().y, 20.0f);
    // The ray runs straight up from y = 0 at x = 5, so it meets the ball at its new height of 20,
    // and the rock at x = 0 is out of its way.
    EXPECT_TRUE(f.world.raycast({5, 0, 0}, vec3::up, 30, kAllLayers)->object().name() == "Para");
}

TEST(PhysicsBodies, ForceAtAPointPushesAndSpins) {
    PhysicsFixture f;
    auto& crate = f.box("Crate", {0, 0, 0}, {1, 1, 1});
    auto& body = crate.add<Rigidbody>();
    body.useGravity = false;
    body.angularDrag = 0;
    auto& still = f.box("Still", {10, 0, 0}, {1, 1, 1});
    auto& stillBody = still.add<Rigidbody>();
    stillBody.useGravity = false;
    f.stepFrames(1);

    // A shot along +z hitting the crate's right edge, as weapon hits push bodies.
    float step = f.e().clock().fixedDeltaTime;
    // At a step of 0.02 this is 30 / 2 = 15 units of force, against 7.5 for the other crate.
    // Applied 0.5 to the right of the center, a push along +z gives a torque of -0.5 * 15 about y,
    // hence the negative spin expected below.
    body.addForceAtPosition(Vec3(0, 0, 1) * 30.0f / (step * 100), {0.5f, 0, -0.5f});
    stillBody.addForce({0, 0, 15.0f / (step * 100)});  // same push through the center
    f.stepFrames(1);
    EXPECT_GT(body.velocity().z, 0.1f);
    EXPECT_NEAR(body.velocity().z, 2 * stillBody.velocity().z, 0.01f) << "twice the force, twice the speed";
    EXPECT_LT(body.angularVelocity().y, -0.1f) << "pushed on the right, it turns to the left";
    EXPECT_NEAR(glm::length(stillBody.angularVelocity()), 0.0f, 1e-4f);
    f.stepSeconds(0.5);
    EXPECT_GT(crate.transform().position().z, 0.1f);
    EXPECT_GT(angleBetween(crate.transform().rotation(), identityQuat()), 5.0f);
}

TEST(PhysicsBodies, ForceModesScaleByMassAsNamed) {
    struct Case {
        ForceMode mode;
        float expected;  // speed after one step of a push of 10 on a body of mass 2
    };
    // Force and Acceleration act over the step, so they are multiplied by 0.02; Impulse and
    // VelocityChange act at once. Mass divides only Force and Impulse. The same push of 10 thus
    // gives 0.1, 0.2, 5 and 10.
    for (Case c : {Case{ForceMode::Force, 10 * 0.02f / 2}, Case{ForceMode::Acceleration, 10 * 0.02f},
                   Case{ForceMode::Impulse, 10 / 2.0f}, Case{ForceMode::VelocityChange, 10}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PhysicsFixture f;
        auto& ball = f.ball("Ball", {0, 0, 0}, 0.5f);
        auto& body = ball.add<Rigidbody>();
        body.mass = 2;
        body.useGravity = false;
        body.addForce({10, 0, 0}, c.mode);
        f.stepFrames(1);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-3f);
    }
}

TEST(PhysicsBodies, DragSlowsAndAngularSpeedIsCapped) {
    PhysicsFixture f;
    auto& ball = f.ball("Ball", {0, 0, 0}, 0.5f);
    auto& body = ball.add<Rigidbody>();
    body.useGravity = false;
    body.drag = 1;
    body.maxAngularVelocity = 3;
    body.setVelocity({10, 0, 0});
    // A push this large would spin the ball far beyond 3, so the limit has to cut it.
    body.addTorque({0, 1000, 0}, ForceMode::Impulse);
    // After 50 steps about 37 percent of the speed is left, or 3.7 of 10.
    f.stepSeconds(1.0);
    // v / (1 + drag dt) per step for 50 steps.
    EXPECT_NEAR(body.velocity().x, 10 * std::pow(1 / 1.02f, 50.0f), 0.1f);
    EXPECT_LE(glm::length(body.angularVelocity()), 3.0f + 1e-3f);
}

TEST(PhysicsBodies, ABodyAtRestFallsWhenWhatHoldsItMovesAway) {
    PhysicsFixture f;
    auto& shelf = f.box("Shelf", {0, 1, 0}, {2, 0.2f, 2});
    // The shelf's top is at 1.1 and the crate's half height 0.5, so the crate starts out just
    // touching it.
    auto& crate = f.box("Crate", {0, 1.6f, 0}, {1, 1, 1});
    auto& body = crate.add<Rigidbody>();
    f.stepSeconds(4.0);
    // The crate must really be asleep here, as the point is that moving the shelf wakes it. The
    // shelf has no body and is moved through its transform alone.
    ASSERT_TRUE(body.isSleeping()) << "settled on the shelf";
    EXPECT_NEAR(crate.transform().position().y, 1.6f, 0.05f);
    shelf.transform().setPosition({5, 1, 0});
    f.stepSeconds(1.0);
    EXPECT_LT(crate.transform().position().y, -1.0f);
}

TEST(PhysicsBodies, AFastSmallBodyDoesNotPassThroughAThinWall) {
    PhysicsFixture f;
    auto& wall = f.box("Wall", {0, 0, 10}, {4, 4, 0.1f});
    // Counts the contacts that begin, on the wall's side.
    struct Hits : Behaviour {
        int count = 0;
        void onCollisionEnter(const Collision&) override { ++count; }
    };
    auto& hits = wall.add<Hits>();
    auto& bullet = f.ball("Bullet", {0, 0, 0}, 0.05f);
    auto& body = bullet.add<Rigidbody>();
    body.useGravity = false;
    body.mass = 0.01f;
    // At the end of its steps an unchecked bullet would be at z = 6 and then 12, never inside the
    // wall of 0.1 at z = 10. The hit must therefore be found along the way between steps, and
    // reported once.
    body.setVelocity({0, 0, 300});  // six units a step
    f.stepFrames(10);
    EXPECT_LT(bullet.transform().position().z, 10.0f);
    EXPECT_EQ(hits.count, 1);
}

TEST(PhysicsBodies, NumbersThatAreNotNumbersAreRefusedAndNamed) {
    PhysicsFixture f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto& crate = f.box("Crate", {0, 5, 0}, {1, 1, 1});
    auto& body = crate.add<Rigidbody>();
    body.useGravity = false;
    body.addForce({nan, 0, 0}, ForceMode::Impulse);
    // Here the force is a proper number and the point is not; that is enough to refuse the whole
    // push.
    body.addForceAtPosition({0, 0, 1}, {0, nan, 0});
    body.setVelocity({0, nan, 0});
    auto& player = f.spawn("Player");
    auto& cc = player.add<CharacterController>();
    cc.move({0, nan, 0});
    f.stepFrames(5);
    // A value that is not a number equals nothing, not even itself, so a single one leaking into a
    // position would fail these comparisons.
    EXPECT_EQ(crate.transform().position(), Vec3(0, 5, 0));
    EXPECT_EQ(player.transform().position(), Vec3(0, 0, 0));
    // Queries with such input come back empty instead of failing.
    EXPECT_FALSE(f.world.raycast({0, nan, 0}, vec3::up));
    EXPECT_TRUE(f.world.overlapSphere({nan, 0, 0}, 1).empty());
    // The messages end with the object's name, so a bad value can be traced to the thing it was
    // meant for.
    EXPECT_TRUE(f.logged("Rigidbody: ignored a force that is not a number on Crate"));
    EXPECT_TRUE(f.logged("Rigidbody: ignored a velocity that is not a number on Crate"));
    EXPECT_TRUE(f.logged("CharacterController: ignored a move that is not a number on Player"));
}
