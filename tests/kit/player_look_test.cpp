/*
 * Checks how look input turns the player's body and tilts the camera. Horizontal input becomes yaw
 * on the player object, which carries the camera as its child, while vertical input and recoil
 * become pitch on the camera. Input is an amount per frame that stays set until changed, so
 * expected angles are input times frames.
 */
#include <gtest/gtest.h>

#include "platform/store/settings_store.h"
#include "tests/kit/player_fixture.h"

namespace gs::test {
namespace {

// Wrapping keeps a heading just under zero near 0 instead of near 360, so it can be compared with
// a tolerance.
float yawOf(GameObject& o) {
    return wrapAngle(o.transform().eulerAngles().y);
}

TEST(LookController, TurnsTheBodyByTheStoredSensitivity) {
    struct Case {
        float stored, expectedSensitivity;
    };
    for (Case c : {Case{0, 1}, Case{0.5f, 0.5f}, Case{-2, 1}}) {
        SCOPED_TRACE(c.stored);
        PlayerFixture f;
        auto store = openMemoryStore();
        // 0 stands for no stored value; that case and the negative one both fall back to a
        // sensitivity of 1.
        if (c.stored != 0) store->setFloat("Sensitivity", c.stored);
        f.e().install<SettingsStore>(std::move(store));
        f.stepFrames(1);
        EXPECT_FLOAT_EQ(f.look->sensitivity, c.expectedSensitivity);
        EXPECT_FLOAT_EQ(f.look->baseSensitivity, c.expectedSensitivity);
        f.input->lookX = 2;
        // 2 per frame for 30 frames is 60 degrees at sensitivity 1, or 30 at 0.5.
        f.stepFrames(30);
        EXPECT_NEAR(yawOf(*f.player), 60 * c.expectedSensitivity, 0.01f);
        // The camera turns with the body, not on its own.
        EXPECT_NEAR(wrapAngle(f.camera->transform().localEulerAngles().y), 0, 0.01f);
    }
}

TEST(LookController, PitchTiltsTheCameraWithinLimits) {
    PlayerFixture f;
    f.stepFrames(1);
    f.input->lookY = 5;
    f.stepFrames(10);
    EXPECT_FLOAT_EQ(f.look->verticalAngle(), 50);
    EXPECT_GT(f.camera->transform().forward().y, 0.7f);  // looking up
    // 20 more frames of 5 on top of 50 would give 150, so the limit has to hold the angle at 80.
    f.stepFrames(20);
    EXPECT_FLOAT_EQ(f.look->verticalAngle(), 80);
    f.input->lookY = -10;
    f.stepFrames(30);
    EXPECT_FLOAT_EQ(f.look->verticalAngle(), -80);
    EXPECT_NEAR(yawOf(*f.player), 0, 0.01f);
}

TEST(LookController, BodyTurnedFromOutsideKeepsItsNewHeading) {
    PlayerFixture f;
    f.stepFrames(1);
    f.player->transform().setRotation(angleAxis(90, vec3::up));  // placed at a spawn point
    // A controller that wrote back its own remembered yaw would undo the 90 degrees during these
    // frames.
    f.stepFrames(2);
    EXPECT_NEAR(yawOf(*f.player), 90, 0.01f);
    f.input->lookX = 1;
    f.stepFrames(10);
    EXPECT_NEAR(yawOf(*f.player), 100, 0.01f);
}

TEST(LookController, RecoilKicksTheViewAndEasesBack) {
    PlayerFixture f;
    f.stepFrames(1);
    f.look->recoilY = 6;
    f.stepFrames(1);
    float kicked = f.look->verticalAngle();
    EXPECT_GT(kicked, 4);
    f.stepSeconds(1.0);
    EXPECT_NEAR(f.look->verticalAngle(), 0, 0.05f);
    // Recoil is kept apart from the aimed angle, so the view eases back to where the player was
    // looking.
    EXPECT_FLOAT_EQ(f.look->rotationY, 0);
}

}  // namespace
}  // namespace gs::test
