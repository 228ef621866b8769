/*
 * Every test builds a small scene on an EngineFixture, sets the fields of a camera or character
 * script, steps the engine and compares the resulting transforms, flags or weights with expected
 * values. The fixture's frame time decides how finely a stretch of time is cut: at 0.02, one
 * second is 50 frames. Table-driven tests build a fresh fixture inside the loop, so that a case
 * starts from its own untouched scene. Positions and tags are set before the first step, because
 * that step is where the scripts start acting on them.
 */
#include <gtest/gtest.h>

#include "game/camera/cam_rotate.h"
#include "game/camera/cam_rotateand_zoom.h"
#include "game/camera/camera_faider.h"
#include "game/camera/camera_follow_rotate.h"
#include "game/camera/cameras.h"
#include "game/camera/character_ik.h"
#include "game/camera/screen_touches.h"
#include "game/camera/smooth_follow.h"
#include "game/camera/target_look.h"
#include "platform/render/camera.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(CamRotate, ApproachesAgainOnlyWhenTheTargetMovesBeyondMaxDistance) {
    const struct {
        float moveBy;
        bool approachesAgain;
    } cases[] = {{6, true}, {4, false}};
    // The camera rests at the target minus Offset, here 10 - 2 = 8 on z. Moving the target 6
    // sideways must clear isReached on the very next frame and end at (6, 0, 8). Moving it 4 must
    // leave both the flag and the position alone.
    for (auto c : cases) {
        SCOPED_TRACE(c.moveBy);
        EngineFixture fx(0.02f);
        GameObject& target = fx.spawn("Model");
        target.transform().setPosition({0, 0, 10});
        auto& cam = fx.spawn("Cam").add<CamRotate>();
        cam.MoveObject = true;
        cam.followSpeed = 5;
        cam.Offset = {0, 0, 2};
        cam.RotateAroundObject = &target;
        fx.stepSeconds(2);
        EXPECT_TRUE(cam.isReached);
        expectNear(cam.transform().position(), {0, 0, 8});

        target.transform().setPosition({c.moveBy, 0, 10});
        fx.stepFrames(1);
        EXPECT_EQ(cam.isReached, !c.approachesAgain);
        fx.stepSeconds(2);
        expectNear(cam.transform().position(), c.approachesAgain ? Vec3(c.moveBy, 0, 8) : Vec3(0, 0, 8));
        EXPECT_TRUE(cam.isReached);
    }
}

TEST(CamRotate, OrbitsFacingItsObject) {
    EngineFixture fx(0.02f);
    GameObject& target = fx.spawn("Model");
    auto& cam = fx.spawn("Cam").add<CamRotate>();
    cam.transform().setPosition({0, 0, -10});
    cam.RotateObject = true;
    cam.speed = 90;
    cam.RotateAroundObject = &target;
    fx.stepSeconds(1);
    // A speed of 90 is in degrees per second, so one second is a quarter turn from (0, 0, -10) to
    // (-10, 0, 0). A frame turns 1.8 degrees, about 0.31 units at this radius, so one frame too
    // many or too few fails the 0.05 tolerance.
    expectNear(cam.transform().position(), {-10, 0, 0}, 0.05f);
    expectNear(cam.transform().forward(), {1, 0, 0}, 0.01f);
}

struct Turntable {
    // Must stay declared before touches, whose initializer already installs into this engine.
    EngineFixture fx{0.02f};
    ScreenTouches& touches;
    Camera* camera;
    CamRotateandZoom* zoom;

    Turntable() : touches(fx.e().install(std::make_unique<ScreenTouches>())) {
        GameObject& root = fx.spawn("Model");
        GameObject& main = fx.spawn("Main Camera");
        main.setTag("MainCamera");
        camera = &main.add<Camera>();
        camera->fieldOfView = 50;
        main.transform().setPosition({0, 0, -10});
        zoom = &main.add<CamRotateandZoom>();
        zoom->RootRotateAround = &root;
        zoom->x = 3;
    }
    // Heading in degrees from the camera to the origin: 0 at the starting point (0, 0, -10) and 90
    // at (-10, 0, 0).
    float yaw() const {
        Vec3 p = zoom->transform().position();
        return glm::degrees(std::atan2(-p.x, -p.z));
    }
};

// In one frame x moves by dt * 3 = 0.06 of the way to its goal. The 10 px drag is clamped to 2, so
// the goal is 5 * 2 = 10 and x becomes 3 + 7 * 0.06 = 3.42, while the field of view drops to 49.9.
// Without a finger the goal is 0.1, which gives 2.826 and 50.2.
TEST(CamRotateandZoom, TouchesSteerTheTurnAndTheZoom) {
    const float dt = 0.02f;
    const struct {
        const char* name;
        std::vector<ScreenTouch> touches;
        float x, fov;
    } cases[] = {
        {"a resting finger keeps both", {{{0, 0}, false}}, 3, 50},
        {"a drag turns and zooms in (clamped to 2 px)",
         {{{10, 0}, true}},
         3 + (5 * 2 - 3) * dt * 3,
         50 - 5 * dt},
        {"no finger idles and zooms out", {}, 3 + (0.1f - 3) * dt * 3, 50 + 10 * dt},
        {"two fingers count as none",
         {{{5, 0}, true}, {{5, 0}, true}},
         3 + (0.1f - 3) * dt * 3,
         50 + 10 * dt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Turntable t;
        t.touches.touches = c.touches;
        t.fx.stepFrames(1);
        EXPECT_NEAR(t.zoom->x, c.x, 1e-4f);
        EXPECT_NEAR(t.camera->fieldOfView, c.fov, 1e-4f);
        // Whatever the fingers do, the camera turns by the current x.
        EXPECT_NEAR(std::abs(t.yaw()), std::abs(c.x), 1e-3f);
        EXPECT_NEAR(distance(t.zoom->transform().position(), {0, 0, 0}), 10, 1e-3f);
    }
}

TEST(TargetLook, TurnsOnlyAboutTheVertical) {
    for (float playerHeight : {12.0f, -7.0f}) {
        SCOPED_TRACE(playerHeight);
        EngineFixture fx;
        GameObject& player = fx.spawn("Player");
        player.setTag("Player");
        player.transform().setPosition({5, playerHeight, 5});
        auto& look = fx.spawn("Sign").add<TargetLook>();
        fx.stepFrames(1);
        // The player is level with neither case's sign, yet the forward vector must be the flat
        // diagonal towards (5, 5) with y at 0.
        expectNear(look.transform().forward(), {0.70711f, 0, 0.70711f});
    }
}

TEST(CameraFollowRotate, HoldsItsOffsetFacingThePlayer) {
    EngineFixture fx;
    GameObject& player = fx.spawn("Player");
    player.transform().setPosition({1, 0, 1});
    GameObject& rig = fx.spawn("Rig");
    rig.transform().setPosition({50, 0, 0});
    GameObject& cam = fx.spawn("Cam", &rig);
    auto& follow = cam.add<CameraFollowRotate>();
    follow.player = &player;
    follow.offset = {0, 0, -4};
    follow.RotateObject = true;
    fx.stepFrames(1);
    // The first frame has to detach the camera from its rig, which stands at x = 50, so that the
    // rig no longer carries it along.
    EXPECT_EQ(cam.parent(), nullptr);
    player.transform().setPosition({3, 0, 3});
    fx.stepFrames(3);
    // Here the offset is added to the player's position: (3, 0, 3) plus (0, 0, -4).
    expectNear(cam.transform().position(), {3, 0, -1});
    expectNear(cam.transform().forward(), {0, 0, 1}, 0.05f);
}

TEST(SmoothFollow, SettlesBehindAndAboveItsTarget) {
    EngineFixture fx(0.02f);
    GameObject& target = fx.spawn("Target");
    target.transform().setPosition({0, 1, 0});
    target.transform().setEulerAngles({0, 90, 0});
    auto& chase = fx.spawn("Cam").add<SmoothFollow>();
    chase.target = &target;
    fx.stepFrames(1);
    // Calls the follow step directly, without stepping the engine, until the smoothing has died
    // out. The target faces +x after its 90 degree turn, so the camera ends 10 behind it at x =
    // -10 and 5 above it at y = 6.
    for (int n = 0; n < 400; ++n) chase.LateUpdateWork();
    expectNear(chase.transform().position(), {-10, 6, 0}, 0.01f);
    Vec3 f = chase.transform().forward();
    EXPECT_GT(f.x, 0.8f);
    EXPECT_LT(f.y, 0);  // looking down at the target
}

TEST(CameraFaider, ShowsTheOverlayForItsTime) {
    EngineFixture fx(0.02f);
    registerCameraClasses();
    GameObject& img = fx.spawn("Fade");
    img.setActive(false);
    auto& fader = fx.spawn("Cam").add<CameraFaider>();
    fader.FaiderImg = &img;
    fader.FadeImg();
    EXPECT_TRUE(img.activeSelf());
    // 0.9 s and then 0.2 s more bracket the moment of hiding between 0.9 and 1.1 s.
    fx.stepSeconds(0.9);
    EXPECT_TRUE(img.activeSelf());
    fx.stepSeconds(0.2);
    EXPECT_FALSE(img.activeSelf());
}

TEST(CharacterIK, HoldsBothHandsOnTheirTargetsWithTheSharedWeights) {
    EngineFixture fx;
    GameObject& body = fx.spawn("Soldier");
    auto& animator = body.add<Animator>();
    auto& ik = body.add<CharacterIK>();
    // The foot weights drive the hands as well. Two different values show that position and
    // rotation weights are not swapped.
    ik.leftFootPositionWeight = 0.75f;
    ik.leftFootRotationWeight = 0.25f;
    GameObject& left = fx.spawn("LeftGrip");
    left.transform().setPosition({-0.3f, 1.2f, 0.4f});
    GameObject& right = fx.spawn("RightGrip");
    right.transform().setPosition({0.3f, 1.1f, 0.5f});
    right.transform().setEulerAngles({0, 45, 0});
    ik.lefthandPos = &left;
    ik.rightHandPos = &right;
    fx.stepFrames(1);
    animator.advance(0.02f);
    for (IKGoal goal : {IKGoal::LeftHand, IKGoal::RightHand}) {
        EXPECT_FLOAT_EQ(animator.getIKPositionWeight(goal), 0.75f);
        EXPECT_FLOAT_EQ(animator.getIKRotationWeight(goal), 0.25f);
    }
    expectNear(animator.getIKPosition(IKGoal::LeftHand), {-0.3f, 1.2f, 0.4f});
    expectNear(animator.getIKPosition(IKGoal::RightHand), {0.3f, 1.1f, 0.5f});
    EXPECT_LT(angleBetween(animator.getIKRotation(IKGoal::RightHand), right.transform().rotation()), 0.01f);
    EXPECT_FLOAT_EQ(animator.getIKPositionWeight(IKGoal::LeftFoot), 0);  // the feet are left alone
}

}  // namespace
}  // namespace gs::test
