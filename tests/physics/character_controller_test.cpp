// The player's capsule: walking, standing, walls, steps and slopes.
#include <gtest/gtest.h>

#include "tests/physics/physics_fixture.h"

using namespace gs;
using gs::test::PhysicsFixture;

namespace {

// Drives a capsule character through small scenes and checks where it ends up. Each test builds
// its scene first, then a Walker, which places the player and adds its controller before any
// movement. Its walk call turns a velocity into one displacement per frame and steps the world
// after each. The checks then read the position at the feet and what the controller reports about
// its contacts.
struct Walker {
    explicit Walker(PhysicsFixture& f, Vec3 feet = {0, 0, 0}) : f(f) {
        player = &f.spawn("Player");
        player->setTag("Player");
        player->transform().setPosition(feet);
        cc = &player->add<CharacterController>();
        cc->center = {0, 1, 0};  // feet at the object's origin
    }
    // Walks along `velocity` (units per second) with gravity for `seconds`.
    void walk(Vec3 velocity, float seconds) {
        // The cast drops a partial frame: at 0.02 s per frame, 0.5 s gives 25 moves.
        int frames = static_cast<int>(seconds / f.frameTime());
        for (int i = 0; i < frames; ++i) {
            // While grounded, a constant -1 presses the capsule down by 0.02 units a frame so that
            // it keeps touching the floor; in the air the speed builds up instead. The value is a
            // member, so a fall continues across calls.
            fall = cc->isGrounded() ? -1.0f : fall - 9.81f * f.frameTime();
            cc->move((velocity + Vec3(0, fall, 0)) * f.frameTime());
            f.stepFrames(1);
        }
    }
    Vec3 feet() const { return player->transform().position(); }
    PhysicsFixture& f;
    GameObject* player;
    CharacterController* cc;
    float fall = 0;
};

}  // namespace

TEST(CharacterControllerTest, WalksAlongTheFloorAndIsGrounded) {
    PhysicsFixture f;
    f.floor();
    Walker w(f, {0, 0.5f, 0});  // starts a little above the floor
    w.walk({0, 0, 0}, 0.5f);
    EXPECT_TRUE(w.cc->isGrounded());
    EXPECT_NEAR(w.feet().y, 0.0f, 0.03f);
    w.walk({0, 0, 3}, 1.0f);
    EXPECT_TRUE(w.cc->isGrounded());
    EXPECT_NEAR(w.feet().z, 3.0f, 0.1f);
    EXPECT_NEAR(w.feet().y, 0.0f, 0.03f);
    EXPECT_NEAR(w.cc->velocity().z, 3.0f, 0.1f);

    Walker air(f, {10, 5, 0});
    // No frame is stepped here, so the new height must come from move itself: 5 - 0.1 = 4.9.
    air.cc->move({0, -0.1f, 0});
    EXPECT_FALSE(air.cc->isGrounded());
    EXPECT_NEAR(air.feet().y, 4.9f, 1e-4f);
}

TEST(CharacterControllerTest, IsStoppedByAWallAndSlidesAlongIt) {
    PhysicsFixture f;
    f.floor();
    f.box("Wall", {0, 1.5f, 3}, {10, 3, 0.5f});
    Walker w(f);
    // Unblocked, this would cover 8 units and end far beyond the wall.
    w.walk({0, 0, 4}, 2.0f);
    // Capsule radius 0.5 against the wall face at z = 2.75.
    EXPECT_NEAR(w.feet().z, 2.25f, 0.05f);
    EXPECT_TRUE(w.cc->collisionFlags() & kCollidedSides);
    float x = w.feet().x;
    w.walk({2, 0, 2}, 1.0f);  // into the wall at an angle: slides sideways
    EXPECT_NEAR(w.feet().x, x + 2.0f, 0.15f);
    EXPECT_NEAR(w.feet().z, 2.25f, 0.05f);
    EXPECT_TRUE(w.cc->isGrounded());
}

TEST(CharacterControllerTest, ClimbsAStepButNotAHigherOneOrASteepSlope) {
    struct Case {
        const char* name;
        float stepHeight;
        float slopeDegrees;  // 0: a box step instead
        bool climbs;
    };
    for (Case c : {Case{"low step", 0.25f, 0, true}, Case{"high step", 0.6f, 0, false},
                   Case{"gentle slope", 0, 20, true}, Case{"steep slope", 0, 60, false}}) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f;
        f.floor();
        if (c.slopeDegrees == 0) {
            // Centred at half its height, the box rests on the floor with its top at stepHeight
            // and its near face at z = 2.
            f.box("Step", {0, c.stepHeight / 2, 4}, {10, c.stepHeight, 4});
        } else {
            auto& ramp = f.box("Ramp", {0, 0, 4}, {10, 0.2f, 8});
            // The negative angle about x raises the far end, so the walker meets an uphill slope.
            ramp.transform().setRotation(angleAxis(-c.slopeDegrees, vec3::right));
        }
        Walker w(f);
        w.walk({0, 0, 2}, 2.5f);
        if (c.climbs) {
            EXPECT_GT(w.feet().z, 3.0f);
            EXPECT_GT(w.feet().y, 0.2f);
            EXPECT_TRUE(w.cc->isGrounded());
        } else {
            EXPECT_LT(w.feet().z, 4.0f);  // the slope crosses the floor at z = 4
            EXPECT_LT(w.feet().y, 0.2f);
        }
    }
}

TEST(CharacterControllerTest, EntersTriggersAndIsSeenByRays) {
    PhysicsFixture f;
    f.floor();
    auto& zone = f.box("Plant", {0, 1, 3}, {2, 2, 1});
    zone.get<BoxCollider>()->isTrigger = true;
    struct Count : Behaviour {
        int enters = 0;
        void onTriggerEnter(Collider& other) override { enters += other.gameObject().compareTag("Player"); }
    };
    auto& count = zone.add<Count>();
    Walker w(f);
    w.walk({0, 0, 3}, 1.0f);
    EXPECT_EQ(count.enters, 1);
    // The zone's far face is at z = 3.5, about where the capsule's front is too, so triggers are
    // left out to make the ray report the player.
    auto hit = f.world.raycast({0, 1, 10}, vec3::back, 20, kAllLayers, QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object().tag(), "Player");
}
