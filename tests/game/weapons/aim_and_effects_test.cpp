/*
 * Tests what surrounds a shot: zooming and sway, the upkeep of model and flashlight, and the
 * muzzle effects. Each test fills in the weapon's fields first, then calls build, which sets the
 * weapon up and lets some time pass, and then changes player state or presses a command and steps
 * frames. The length given to build matters where a test needs the first moments after set-up.
 */
#include <gtest/gtest.h>

#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "weapon_rig.h"

using namespace gs;
using namespace gs::test;

namespace {

// The samples are silent and few; the clip only has to exist and carry a name.
ClipRef namedClip(const char* name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->samples.assign(100, 0.0f);
    return c;
}

// Hangs a model under the weapon and registers it as weaponMesh. The caller does this before
// build, so that set-up finds the mesh.
GameObject& model(WeaponRig& rig, Vec3 scale) {
    auto& m = rig.spawn("Model", &rig.weapon->gameObject());
    m.transform().setLocalScale(scale);
    rig.weapon->weaponMesh = &m;
    return m;
}

}  // namespace

// The field of view glides to its goal, hence the full second before each check. zoomSfxState
// shows which sight sound is due next: false once the sights have gone up, true again once they
// are down.
TEST(Aim, ZoomingSettlesOnTheSliderFieldOfViewAndPlaysEachSightSoundOnce) {
    WeaponRig rig;
    rig.weapon->zoomFOV = 20;
    rig.weapon->bulletsLeft = 30;
    rig.build();
    rig.aim->sightsUpSnd = namedClip("up");
    rig.aim->sightsDownSnd = namedClip("down");
    Camera& cam = *rig.camera->get<Camera>();
    EXPECT_NEAR(cam.fieldOfView, 75, 0.5) << "the default view at rest";
    rig.fpp->zoomed = true;
    rig.stepFrames(1);
    EXPECT_FALSE(rig.aim->zoomSfxState);
    rig.stepSeconds(1);
    EXPECT_NEAR(cam.fieldOfView, 20, 0.1);
    EXPECT_FALSE(rig.aim->zoomSfxState);
    rig.fpp->zoomed = false;
    rig.stepFrames(2);
    EXPECT_TRUE(rig.aim->zoomSfxState);
    rig.stepSeconds(1);
    EXPECT_NEAR(cam.fieldOfView, 75, 0.2);
}

TEST(Aim, HolderStaysPutInTheFirstMomentsAndIdleSwayIsTinyWhenZoomed) {
    WeaponRig rig;
    rig.weapon->bulletsLeft = 30;
    rig.holder->transform().setLocalPosition({0.5f, 0.5f, 0.5f});
    // A short build, so that the holder is examined while it must still be where the test put it.
    rig.build(0.25);
    EXPECT_EQ(rig.holder->transform().localPosition(), Vec3(0.5f, 0.5f, 0.5f));
    rig.stepSeconds(1);  // the weapon is up: zooming is allowed
    rig.fpp->zoomed = true;
    rig.stepSeconds(2);
    float widest = 0;
    for (int i = 0; i < 120; ++i) {
        rig.stepFrames(1);
        widest = std::max({widest, std::abs(rig.aim->idleX), std::abs(rig.aim->idleY)});
    }
    // While zoomed the sway may reach 0.0005 times zoomIdleSwayAmt; the tiny addition only absorbs
    // float rounding. The check after it makes sure the sway has not simply stopped.
    EXPECT_LE(widest, 0.0005f * rig.weapon->zoomIdleSwayAmt + 1e-7);
    EXPECT_GT(widest, 0);
    Vec3 at = rig.holder->transform().localPosition();
    EXPECT_NEAR(at.x, rig.weapon->zoomXPosition, 0.002f);
    EXPECT_NEAR(at.y, rig.weapon->zoomYPosition, 0.002f);
}

TEST(Upkeep, ThirdPersonShrinksTheModelAndBringsItsScaleBackExactly) {
    WeaponRig rig;
    // Three different factors, so that a restore which mixed up the axes or used one factor for
    // all would be noticed.
    GameObject& m = model(rig, {0.35f, 0.4f, 0.45f});
    rig.build(0.2);
    rig.rig->followToggle = false;
    rig.rig->thirdPerson = true;
    rig.stepFrames(2);
    EXPECT_EQ(m.transform().localScale(), Vec3(0.001f));
    // In third person the ready time drops to a fifth of its normal length.
    EXPECT_FLOAT_EQ(rig.weapon->readyTimeAmt, 0.2f * rig.weapon->readyTime);
    rig.rig->thirdPerson = false;
    rig.stepFrames(2);
    // Exact equality holds only if the original scale is remembered; dividing the shrunken one
    // back could leave rounding errors.
    EXPECT_EQ(m.transform().localScale(), Vec3(0.35f, 0.4f, 0.45f));
}

TEST(Upkeep, TheFlashlightCommandTogglesTheLightWithAClick) {
    WeaponRig rig;
    rig.weapon->useLight = true;
    auto& lamp = rig.spawn("Lamp");
    Light& spot = lamp.add<Light>();
    rig.weapon->spot = &spot;
    rig.build(0.2);
    EXPECT_FALSE(spot.enabled());
    rig.press("Toggle Flashlight");
    EXPECT_TRUE(spot.enabled() && rig.weapon->lightOn);
    rig.press("Toggle Flashlight");
    EXPECT_FALSE(spot.enabled() || rig.weapon->lightOn);
}

TEST(Effects, TheFlashShowsAndFadesAndTheBulletCameraKeepsTheSmokeAway) {
    // Each round builds a new rig, so no flash or smoke carries over; only the isBulletFired flag
    // differs.
    for (bool bulletCamera : {false, true}) {
        SCOPED_TRACE(bulletCamera ? "during the bullet camera" : "in play");
        WeaponRig rig;
        rig.weapon->semiAuto = true;
        rig.weapon->bulletsLeft = 30;
        auto& flashObj = rig.spawn("Muzzle", &rig.weapon->gameObject());
        MeshRenderer& flash = flashObj.add<MeshRenderer>();
        rig.weapon->muzzleFlash = &flashObj;
        auto& smokeObj = rig.spawn("Smoke");
        ParticleSystem& smoke = smokeObj.add<ParticleSystem>();
        smoke.stop();  // it only puffs when the gun asks
        // A rate halfway between two whole numbers, chosen so that the rounding shows: 4
        // particles, where rounding up would give 5.
        smoke.setEmissionRate(4.5f);
        rig.weapon->muzzleSmokeParticles = &smoke;
        rig.build();
        EXPECT_FALSE(flash.enabled()) << "hidden at set-up";
        GameManager::Instance().isBulletFired = bulletCamera;
        rig.press("Fire");
        EXPECT_TRUE(flash.enabled());
        float alpha = rig.weapon->muzzleFlashColor.a;
        EXPECT_TRUE(alpha > 0.3f && alpha <= 0.5f);
        EXPECT_EQ(smoke.particleCount(), bulletCamera ? 0 : 4) << "4.5 a second rounds half to even";
        // The flash starts at an alpha of at most 0.5, and 0.5 / 3.5 is about 0.14 seconds, so it
        // is gone within 0.2.
        rig.stepSeconds(0.2);
        EXPECT_FALSE(flash.enabled()) << "a semi-automatic flash fades at 3.5 a second";
    }
}
