/*
 * Checks how the camera moves between the eye position and the spot behind the player. Each test
 * builds a fresh player, sets the held toggle command, steps frames and then reads the rig, the
 * camera transform and the recorded scope calls. A changed command has no effect until a frame is
 * stepped.
 */
#include <gtest/gtest.h>

#include "tests/kit/player_fixture.h"

namespace gs::test {
namespace {

TEST(CameraRig, ToggleMovesTheCameraBehindAndShowsTheBody) {
    PlayerFixture f;
    f.stepFrames(2);
    EXPECT_FALSE(f.bodyModel->activeSelf());
    Vec3 eye = f.camera->transform().localPosition();

    // The command is a held state: true asks for third person and false for first person, so it
    // stays set here.
    f.input->toggleCameraHold = true;
    f.stepFrames(1);
    EXPECT_TRUE(f.rig->thirdPerson);
    EXPECT_TRUE(f.bodyModel->activeSelf());
    Vec3 behind = f.camera->transform().localPosition() - eye;
    EXPECT_NEAR(behind.z, -f.rig->zoomDistance, 0.01f);
    EXPECT_NEAR(behind.y, f.rig->zoomDistance * f.rig->heightFactor, 0.01f);

    f.input->toggleCameraHold = false;
    f.stepFrames(1);
    EXPECT_FALSE(f.rig->thirdPerson);
    EXPECT_FALSE(f.bodyModel->activeSelf());
    EXPECT_NEAR(length(f.camera->transform().localPosition() - eye), 0, 0.01f);
}

TEST(CameraRig, WallBehindPullsTheThirdPersonCameraIn) {
    PlayerFixture f;
    auto& wall = f.spawn("Wall");
    // With a depth of 0.2 centred on z -1.2, the near face is at z -1.1, the bound checked below.
    wall.transform().setPosition({0, 1.5f, -1.2f});
    wall.add<BoxCollider>().size = {4, 4, 0.2f};
    f.stepFrames(2);
    f.input->toggleCameraHold = true;
    f.stepFrames(2);
    Vec3 cam = f.camera->transform().position();
    EXPECT_GT(cam.z, -1.1f);  // stays in front of the wall
    EXPECT_LT(cam.z, 0);
}

TEST(CameraRig, GoingThirdPersonDropsTheScope) {
    PlayerFixture f;
    f.stepSeconds(0.5);  // the first weapon is up
    f.pressFor(&PlayerCommands::zoomPress);
    ASSERT_TRUE(f.fpp().zoomed);
    f.input->toggleCameraHold = true;
    f.stepFrames(1);
    EXPECT_FALSE(f.fpp().zoomed);
    EXPECT_EQ(f.input->sniperScope, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace gs::test
