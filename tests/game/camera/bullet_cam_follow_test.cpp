/*
 * Drives the bullet-following camera frame by frame and checks where it stands, how wide its view
 * is, and which overlay, blur, HUD and night objects it leaves on or off. The camera reads flags
 * on a BulletSlowMotion and the position of a followed model, so most tests set those flags by
 * hand and step frames of 0.02 s to get exact fractions. Mode flags go in while the camera object
 * is inactive; switchOn then activates it and hands over bullet and model. The last two tests
 * reach the camera through registered names and a JSON scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/camera/bullet_cam_follow.h"
#include "game/camera/bullet_slow_motion.h"
#include "game/camera/cameras.h"
#include "game/objectives/auto_disable.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "game/weapons/bullet_camera_control.h"
#include "game/weapons/reflected_fields.h"
#include "platform/platform.h"
#include "platform/render/camera.h"
#include "platform/render/motion_blur.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/store.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {
namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A bullet camera as a kill shot leaves it: the bullet parked at (0, 0, 10), its model followed.
struct BulletView : EngineFixture {
    BulletSlowMotion* bullet = nullptr;
    GameObject* target = nullptr;
    GameObject* camObj = nullptr;
    BulletCamFollow* cam = nullptr;
    Camera* lens = nullptr;

    BulletView() : EngineFixture(0.02f) {
        registerPlatformClasses();
        registerCameraClasses();
        installStore(e(), true);
        // GameManager outlives a single test, so counts or a night flag left by an earlier one
        // would change what the camera does here.
        GameManager::resetForTests();
        GameObject& b = spawn("KillBullet");
        b.transform().setPosition({0, 0, 10});
        bullet = &b.add<BulletSlowMotion>();  // no slow motion, no speed: it stays put
        target = &spawn("Model", &b);
        camObj = &spawn("BulletCam");
        // Inactive before its components go on, so a test can still set mode flags before anything
        // runs on activation.
        camObj->setActive(false);
        lens = &camObj->add<Camera>();
        cam = &camObj->add<BulletCamFollow>();
    }
    // Activates first and wires second, the same order as in the by-name and scene tests, so the
    // camera has to cope with becoming active before it has a bullet or a target.
    void switchOn() {
        camObj->setActive(true);
        cam->bullet = bullet;
        cam->TargetObject = target;
    }
    Vec3 pos() const { return camObj->transform().position(); }
};

TEST(BulletCamFollow, SmoothChaseClosesFasterInSlowMotionAndStopsAfterTheHit) {
    BulletView v;
    v.cam->allowSmothMovement = true;
    v.switchOn();
    // The goal is the model at (0, 0, 10) plus an offset of (1, 1, 1), which the camera has by
    // default.
    const Vec3 goal{1, 1, 11};
    v.stepFrames(1);
    expectNear(v.pos(), goal * 0.2f);  // 10 x 0.02 of the gap
    EXPECT_FLOAT_EQ(v.cam->speed, 10);

    // Ending slow motion halves the speed to 5. From (0.2, 0.2, 2.2) the gap is (0.8, 0.8, 8.8),
    // and a tenth of it leads to (0.28, 0.28, 3.08).
    v.bullet->isSlomoDone = true;
    const Vec3 before = v.pos();
    v.stepFrames(1);
    expectNear(v.pos(), before + (goal - before) * 0.1f);  // 5 x 0.02
    EXPECT_FLOAT_EQ(v.cam->speed, 5);

    // A hit sets both flags on a real bullet. The position must freeze on gothit while isLastStep
    // still acts on the lens.
    v.bullet->gothit = true;
    v.bullet->isLastStep = true;
    v.cam->useLastStepCameraAction = true;
    const Vec3 atHit = v.pos();
    v.stepFrames(3);
    expectNear(v.pos(), atHit);  // no chase; the close-up still narrows the view
    EXPECT_FLOAT_EQ(v.lens->fieldOfView, 40);
}

TEST(BulletCamFollow, FirstModeSwitchedOnWins) {
    auto run = [](bool smooth, bool high, int frames) {
        BulletView v;
        v.cam->allowSmothMovement = smooth;
        v.cam->allowHightFollowMovement = high;
        v.switchOn();
        v.stepFrames(frames);
        return v.pos();
    };
    expectNear(run(true, true, 5), run(true, false, 5));
    // The bullet is at z 10, so 5 behind it is z 5. One frame gets there, which shows that this
    // mode places the camera directly and does not ease.
    expectNear(run(false, true, 1), {0, 2, 5});  // followDistance 5 behind, followHeight 2 above
}

TEST(BulletCamFollow, LastStepSnapsTheViewAndDriftsForAtMostThreeSeconds) {
    BulletView v;
    v.cam->useLastStepCameraAction = true;
    v.cam->cameraLastStepOffset = {0, 0, 1};
    v.switchOn();
    v.stepFrames(2);
    EXPECT_FLOAT_EQ(v.lens->fieldOfView, 60);  // not before the last step
    v.bullet->isLastStep = true;
    v.stepFrames(1);
    EXPECT_FLOAT_EQ(v.lens->fieldOfView, 40);
    expectNear(v.pos(), {0, 0, 0.2f});  // min(1, 10 x 0.02) of the offset
    // Four seconds are 200 frames, but the drift stops once more than 3 s are counted: 3 / 0.02 =
    // 150 frames, plus the one that begins at the limit, at 0.2 each give about 30.2. The
    // tolerance allows for one frame of float rounding.
    v.stepSeconds(4);
    const float drift = v.pos().z;
    EXPECT_NEAR(drift, 151 * 0.2f, 0.25f);  // frames begun with at most 3 s counted
    v.stepSeconds(1);
    EXPECT_FLOAT_EQ(v.pos().z, drift);
}

TEST(BulletCamFollow, SwitchingOffShowsTheHudOnlyWhileZombiesRemain) {
    // At 2 of 5 zombies remain, so the HUD returns; at 5 of 5 none are left and it stays hidden.
    const struct {
        int died, total;
        bool hudShown;
    } cases[] = {{2, 5, true}, {5, 5, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.died);
        BulletView v;
        GameObject& hud = v.spawn("MaingameUI");
        hud.setActive(false);
        std::vector<GameObject*> images;
        for (const char* n : {"Blur0", "Blur1", "Blur2"}) {
            images.push_back(&v.spawn(n));
            v.cam->bulletBlurImages.push_back(images.back());
        }
        // Has to follow the fixture's construction, which resets GameManager.
        GameManager::Instance().enemiesDied = c.died;
        GameManager::Instance().totalEnemies = c.total;
        v.switchOn();
        v.cam->bulleyEffectCall();
        // The delay is 0.5 s; the checks fall at 0.4 s, with the camera still on, and at 0.6 s,
        // with it closed.
        v.cam->disableCamera(0.5f, &hud);
        v.stepSeconds(0.4);
        EXPECT_TRUE(v.camObj->activeSelf());
        v.stepSeconds(0.2);
        EXPECT_FALSE(v.camObj->activeSelf());
        EXPECT_EQ(hud.activeSelf(), c.hudShown);
        for (auto* img : images) EXPECT_FALSE(img->activeSelf());
    }
}

TEST(BulletCamFollow, OverlayKeepsTheFirstImageAndAlternatesTheOthersUntilTheHit) {
    BulletView v;
    std::vector<GameObject*> images;
    for (const char* n : {"Blur0", "Blur1", "Blur2"}) {
        images.push_back(&v.spawn(n));
        images.back()->setActive(false);
        v.cam->bulletBlurImages.push_back(images.back());
    }
    v.switchOn();
    v.cam->bulleyEffectCall();
    EXPECT_TRUE(images[0]->activeSelf());
    v.stepFrames(1);  // one 0.02 s step: the second half of the cycle
    EXPECT_TRUE(images[0]->activeSelf());
    EXPECT_FALSE(images[1]->activeSelf());
    EXPECT_TRUE(images[2]->activeSelf());
    v.stepFrames(1);
    EXPECT_TRUE(images[1]->activeSelf());
    EXPECT_FALSE(images[2]->activeSelf());
    // The overlay is not told about the hit; it finds the flag while cycling, so a few frames are
    // stepped before the images must be gone.
    v.bullet->gothit = true;
    v.stepFrames(4);
    for (auto* img : images) EXPECT_FALSE(img->activeSelf());
}

TEST(BulletCamFollow, EachKillShotStartsWithBlurOnForItsFullDelay) {
    BulletView v;
    auto& blur = v.camObj->add<MotionBlur>();
    v.cam->motionBlurEffects = &blur;
    v.cam->allowCamerBlurEffect = true;
    v.cam->useBlurEffectDelay = true;
    v.cam->blurEffectDelayTime = 1;
    // The second round catches state kept from the first: a blur left disabled would fail at once,
    // and a delay that was not restarted would fail at 0.9 s.
    for (int shot = 0; shot < 2; ++shot) {
        SCOPED_TRACE(shot);
        v.switchOn();
        EXPECT_TRUE(blur.enabled());
        v.stepSeconds(0.9);
        EXPECT_TRUE(blur.enabled());
        v.stepSeconds(0.2);
        EXPECT_FALSE(blur.enabled());
        v.camObj->setActive(false);
    }
}

TEST(BulletCamFollow, NightLevelsDecideTheFirstChild) {
    const struct {
        bool night;
        int level;
        bool shown;
    } cases[] = {{true, 3, true}, {true, 2, false}, {false, 2, true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.level);
        BulletView v;
        GameObject& extra = v.spawn("NightExtra", v.camObj);
        v.camObj->add<AutoDisable>().disablObject = &extra;
        // Night flag and level must be in place before switchOn, because the child is already
        // checked before a frame is stepped.
        GameManager::Instance().nightMode = c.night;
        v.e().service<SettingsStore>()->setInt(keys::SelectedLevelNM, c.level);
        v.switchOn();
        EXPECT_EQ(extra.activeSelf(), c.shown);
        // Flipped on purpose: by night, closing the camera must put the right state back, while by
        // day it must leave the flipped state alone. Without the flip, a close that did nothing
        // would pass too.
        extra.setActive(!c.shown);
        v.cam->disableCamera(0, nullptr);
        v.stepFrames(2);
        EXPECT_FALSE(v.camObj->activeSelf());
        EXPECT_EQ(extra.activeSelf(), c.night ? c.shown : !c.shown);  // the level-wise switch agrees
    }
}

TEST(BulletCamFollow, TakesThePoseOfTheStartPoint) {
    BulletView v;
    GameObject& start = v.spawn("CamStart");
    start.transform().setPositionAndRotation({1, 2, 3}, quatFromEuler({0, 90, 0}));
    v.switchOn();
    // Called by name with the object wrapped as a Ref<Object>, and checked without stepping a
    // frame: the pose is taken during the call.
    ASSERT_TRUE(callOperation(*v.cam, "InitPosition", OpArg(Ref<Object>(&start))));
    expectNear(v.pos(), {1, 2, 3});
    EXPECT_LT(angleBetween(v.camObj->transform().rotation(), start.transform().rotation()), 0.01f);
}

// The weapon reaches the bullet and its camera only by registered names; this pins them.
TEST(BulletCamFollow, WeaponWiresTheShotByNameAndClosesTheCamera) {
    BulletView v;
    GameObject& hud = v.spawn("MaingameUI");
    hud.setActive(false);
    GameObject& head = v.spawn("Head");
    Component& weaponStandIn = v.spawn("Weapon").add<MotionBlur>();
    v.camObj->setActive(true);
    ASSERT_TRUE(setReferenceField(*v.cam, "bullet", v.bullet));
    ASSERT_TRUE(setReferenceField(*v.cam, "TargetObject", v.target));
    ASSERT_TRUE(setReferenceField(*v.bullet, "lookingPoint", &head));
    ASSERT_TRUE(setReferenceField(*v.bullet, "WB", &weaponStandIn));
    ASSERT_NE(floatField(*v.bullet, "bulletEnemyDistance"), nullptr);
    EXPECT_EQ(v.cam->bullet.get(), v.bullet);
    EXPECT_EQ(v.bullet->WB.get(), &weaponStandIn);
    EXPECT_EQ(bulletCameraOf(v.camObj), v.cam);
    EXPECT_TRUE(callOperation(*v.cam, "bulleyEffectCall"));

    GameManager::Instance().totalEnemies = 3;
    closeBulletCamera(v.camObj, 0, &hud);
    v.stepFrames(1);
    EXPECT_FALSE(v.camObj->activeSelf());
    EXPECT_TRUE(hud.activeSelf());
}

// The camera object as the gameplay scene is meant to carry it, riding the shipped kill bullet.
TEST(BulletCamFollow, SceneCameraRidesTheShippedBulletIntoTheHead) {
    EngineFixture fx;
    registerPlatformClasses();
    registerCameraClasses();
    installPlatform(fx.e());
    const Json doc = Json::parse(R"({"objects": [
      {"name": "Canvas", "children": [{"name": "BulletOverlay", "children": [
        {"name": "Blur0", "active": false}, {"name": "Blur1", "active": false}, {"name": "Blur2", "active": false}]}]},
      {"name": "BulletCam", "active": false, "components": [
        {"class": "Camera", "fields": {"fieldOfView": 60, "depth": 2}},
        {"class": "MotionBlur", "fields": {"amount": 0.6}},
        {"class": "BulletCamFollow", "fields": {
          "allowSmothMovement": true, "cameraSmoothFollowOffset": [0.6, 0.35, -1.2],
          "allowCamerBlurEffect": true, "useBlurEffectDelay": true, "blurEffectDelayTime": 1.5,
          "motionBlurEffects": {"object": "BulletCam", "component": "MotionBlur"},
          "useLastStepCameraAction": true, "cameraLastStepOffset": [0.4, 0.1, 0],
          "bulletBlurImages": ["Canvas/BulletOverlay/Blur0", "Canvas/BulletOverlay/Blur1",
                               "Canvas/BulletOverlay/Blur2"]}}]}]})");
    SceneLoader loader(fx.e(), GS_ASSETS_DIR);
    Scene& level = fx.e().replaceActiveScene(loader.buildScene(doc, "bullet_cam.json", "Level", 2));
    GameObject* camObj = level.find("BulletCam");
    ASSERT_NE(camObj, nullptr);
    auto* cam = camObj->get<BulletCamFollow>();
    ASSERT_NE(cam, nullptr);
    ASSERT_EQ(cam->bulletBlurImages.size(), 3u);

    GameObject& head = fx.spawn("Head");
    head.setTag("HitBox");
    head.transform().setPosition({2, 0, 12});
    GameObject& templ = loader.loadPrefab("prefabs/kill_bullet.json", fx.scene(), nullptr);
    GameObject& copy = fx.e().instantiate(templ, vec3::zero, identityQuat());
    auto* bullet = copy.get<BulletSlowMotion>();
    bullet->lookingPoint = &head;
    // The copy starts at the origin, so the length of the head's position, about 12.17, is the
    // distance to fly.
    bullet->bulletEnemyDistance = length(head.transform().position());
    camObj->setActive(true);
    cam->bullet = bullet;
    cam->TargetObject = copy.child(0);
    cam->bulleyEffectCall();
    fx.stepFrames(10);
    EXPECT_TRUE(cam->motionBlurEffects->enabled());
    EXPECT_TRUE(cam->bulletBlurImages[0]->activeSelf());
    // The cap makes a bullet that never gets there fail the assertion below instead of looping for
    // ever.
    for (int i = 0; i < 3000 && !bullet->isLastStep; ++i) fx.stepFrames(1);
    ASSERT_TRUE(bullet->isLastStep);
    // One more frame lets the camera see isLastStep, whichever of the two updates first.
    fx.stepFrames(1);
    EXPECT_FLOAT_EQ(camObj->get<Camera>()->fieldOfView, 40);
    // The smooth offset (0.6, 0.35, -1.2) is about 1.39 long, so 3 leaves room for the camera's
    // lag.
    EXPECT_LT(distance(camObj->transform().position(), copy.transform().position()), 3.0f);
}

}  // namespace
}  // namespace gs::test
