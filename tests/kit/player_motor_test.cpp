/*
 * Checks walking, jumping, crouching, reload requests and water on the real motor and physics. The
 * tests set movement or posture commands, let simulated time pass, and compare the transform, the
 * capsule and the motor's state flags with expected values. Grounded tests first step for a while,
 * because the player starts slightly above the floor and must settle before positions are
 * measured.
 */
#include <gtest/gtest.h>

#include "tests/kit/player_fixture.h"

namespace gs::test {
namespace {

TEST(PlayerMotor, WalksOnTheFloorAndSprintsFasterForwardOnly) {
    struct Case {
        float moveY;
        bool sprint;
        float distance;  // after one second
    };
    // Sprint adds speed for forward input alone: 4 units walking, 7 sprinting, and 4 again when
    // sprint is held while moving back.
    for (Case c : {Case{1, false, 4}, Case{1, true, 7}, Case{-1, true, 4}}) {
        SCOPED_TRACE(testing::Message() << c.moveY << (c.sprint ? " sprint" : " walk"));
        PlayerFixture f;
        f.stepSeconds(0.5);  // settle on the floor
        ASSERT_TRUE(f.motor->grounded);
        Vec3 from = f.player->transform().position();
        f.input->moveY = c.moveY;
        f.input->sprintHold = c.sprint;
        f.stepSeconds(1.0);
        Vec3 moved = f.player->transform().position() - from;
        EXPECT_NEAR(std::abs(moved.z), c.distance, 0.35f);
        EXPECT_NEAR(moved.x, 0, 0.01f);
        EXPECT_NEAR(moved.y, 0, 0.05f);
        EXPECT_TRUE(f.motor->grounded);
        EXPECT_TRUE(f.motor->moving);
        EXPECT_EQ(f.motor->sprintActive, c.sprint && c.moveY > 0);
        EXPECT_FLOAT_EQ(f.motor->inputY, c.moveY);
    }
}

TEST(PlayerMotor, JumpsOnlyFromTheGround) {
    // A start at height 4 keeps the player falling through the first frames, so the first jump
    // press comes in mid-air.
    PlayerFixture f({}, {0, 4, 0});
    f.stepFrames(3);
    ASSERT_FALSE(f.motor->grounded);
    float before = f.player->transform().position().y;
    f.pressFor(&PlayerCommands::jumpPress);
    f.stepFrames(5);
    EXPECT_LT(f.player->transform().position().y, before);
    EXPECT_FALSE(f.motor->jumping);

    f.stepSeconds(1.5);  // land
    ASSERT_TRUE(f.motor->grounded);
    float ground = f.player->transform().position().y;
    f.pressFor(&PlayerCommands::jumpPress);
    f.stepSeconds(0.2);
    EXPECT_GT(f.player->transform().position().y, ground + 0.3f);
    EXPECT_TRUE(f.motor->jumping);
    EXPECT_GT(f.motor->fallingDistance, -0.001f);
}

TEST(PlayerMotor, CrouchLowersCapsuleAndCameraKeepingTheFeetDown) {
    PlayerFixture f;
    f.stepSeconds(0.5);
    float standingCam = f.motor->currentCamHeight();
    f.input->crouchHold = true;
    f.stepSeconds(1.0);
    EXPECT_TRUE(f.motor->crouched);
    EXPECT_FLOAT_EQ(f.player->get<CharacterController>()->height, 1.2f);
    // The camera drops by the full change in capsule height, 2 - 1.2 = 0.8.
    EXPECT_NEAR(f.motor->currentCamHeight(), standingCam - 0.8f, 0.05f);
    EXPECT_NEAR(f.camera->transform().localPosition().y, f.motor->currentCamHeight(), 1e-4f);
    EXPECT_TRUE(f.motor->grounded);
    f.input->crouchHold = false;
    f.stepSeconds(1.0);
    EXPECT_FALSE(f.motor->crouched);
    EXPECT_NEAR(f.motor->currentCamHeight(), standingCam, 0.05f);
}

TEST(PlayerMotor, LowCeilingKeepsTheCrouchUntilThereIsRoom) {
    PlayerFixture f;
    f.input->crouchHold = true;
    f.stepSeconds(1.0);
    ASSERT_TRUE(f.motor->crouched);
    // The ceiling is added only after the crouch, since a standing capsule would already overlap
    // it.
    auto& ceiling = f.spawn("Ceiling");
    // A box 0.5 thick centred at 1.75 has its underside at 1.5, above the crouched height of 1.2
    // and below the standing height of 2.
    ceiling.transform().setPosition({0, 1.75f, 0});
    ceiling.add<BoxCollider>().size = {4, 0.5f, 4};
    f.input->crouchHold = false;
    f.stepSeconds(1.0);
    EXPECT_TRUE(f.motor->crouched);
    EXPECT_FLOAT_EQ(f.motor->capsuleHeight(), 1.2f);
    f.e().destroy(ceiling);
    f.stepSeconds(1.0);
    EXPECT_FALSE(f.motor->crouched);
    EXPECT_FLOAT_EQ(f.motor->capsuleHeight(), 2);
}

TEST(PlayerMotor, ReloadRequestAsksTheCurrentWeaponOnTheFixedStep) {
    PlayerFixture f;
    f.stepFrames(2);
    f.pressFor(&PlayerCommands::reloadPress);
    // The extra frames give the fixed step time to run. A count of 1 shows that one press asks
    // once, after which the request is cleared.
    f.stepFrames(2);
    EXPECT_EQ(f.weapon(3).reloadChecks, 1);
    EXPECT_FALSE(f.motor->reloadRequested);
}

TEST(PlayerMotor, WaterTriggerWetsThePlayerAndDeepWaterHoldsTheBreath) {
    struct Case {
        float surface;  // height of the water's top
        bool breath;
    };
    for (Case c : {Case{1.0f, false}, Case{3.0f, true}}) {
        SCOPED_TRACE(c.surface);
        PlayerFixture f;
        auto& water = f.spawn("Pool");
        water.setTag("Water");
        // Half the surface height as the centre puts the bottom at y 0 and the top at the surface.
        // A depth of 4 around z 4 makes the pool reach from z 2 to z 6.
        water.transform().setPosition({0, c.surface / 2, 4});
        auto& box = water.add<BoxCollider>();
        box.size = {6, c.surface, 4};
        box.isTrigger = true;
        f.stepSeconds(0.3);
        EXPECT_FALSE(f.motor->inWater);
        f.input->moveY = 1;
        // At about 4 units per second, this brings the player from z 0 to the middle of the pool.
        f.stepSeconds(1.0);
        f.input->moveY = 0;
        f.stepFrames(3);
        EXPECT_TRUE(f.motor->inWater);
        // A surface at 1 stays below the camera, which is about 1.7 above the floor, while one at
        // 3 covers the whole 2-unit capsule.
        EXPECT_EQ(f.motor->holdingBreath, c.breath);
        f.input->moveY = -1;
        // 1.2 s of walking back covers about 4.8 units, enough to leave the pool and end both
        // states.
        f.stepSeconds(1.2);
        EXPECT_FALSE(f.motor->inWater);
        EXPECT_FALSE(f.motor->holdingBreath);
    }
}

}  // namespace
}  // namespace gs::test
