/*
 * Checks how a ray-cast bullet ends, by contact or by running out of life. The contact test builds
 * bullet, body, mesh and two cameras afresh for each case, then hands a Collision to the handler
 * itself instead of waiting for physics. A zombie contact freezes and hides the bullet, swaps the
 * cameras and keeps the object alive for a while; the other kind destroys it by the next frame.
 */
#include <gtest/gtest.h>

#include "game/camera/bullet_slow_motion_by_ray_cast.h"
#include "game/camera/cameras.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/platform.h"
#include "platform/render/mesh_renderer.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {
namespace {

TEST(BulletSlowMotionByRayCast, ZombieContactSwapsCamerasAndLingersOtherContactsEndItAtOnce) {
    // Either mark is enough: the HitBox tag on layer 0, or layer 13 without the tag.
    const struct {
        const char* tag;
        int layer;
        bool zombie;
    } cases[] = {{"HitBox", 0, true}, {"Untagged", 13, true}, {"Untagged", 0, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.tag + std::to_string(c.layer));
        EngineFixture fx(0.02f);
        registerPlatformClasses();
        registerCameraClasses();
        auto& cam = fx.spawn("BulletCam").add<Camera>();
        auto& cam1 = fx.spawn("SideCam").add<Camera>();
        cam1.gameObject().setActive(false);
        GameObject& obj = fx.spawn("RayBullet");
        auto& body = obj.add<Rigidbody>();
        auto& mesh = obj.add<MeshRenderer>();
        auto& bullet = obj.add<BulletSlowMotionByRayCast>();
        bullet.cam = &cam;
        bullet.cam1 = &cam1;
        // The Ref turns empty when the object is destroyed, so it can still be tested when the
        // plain references to the bullet and its components must not be touched.
        Ref<GameObject> alive(&obj);
        GameObject& other = fx.spawn("Other");
        other.setTag(c.tag);
        other.setLayer(c.layer);
        fx.stepFrames(1);

        Collision hit;
        hit.gameObject = &other;
        bullet.onCollisionEnter(hit);
        fx.stepFrames(1);
        if (!c.zombie) {
            EXPECT_FALSE(alive);
            EXPECT_TRUE(cam.gameObject().activeSelf());
            continue;
        }
        EXPECT_EQ(bullet.hitobj.get(), &other);
        EXPECT_TRUE(body.isKinematic);
        EXPECT_FALSE(mesh.enabled());
        EXPECT_FALSE(cam.gameObject().activeSelf());
        EXPECT_TRUE(cam1.gameObject().activeSelf());
        // With the frame above, the checks fall 2.82 s and 3.12 s after the contact, so the bullet
        // lingers for about 3 s.
        fx.stepSeconds(2.8);
        EXPECT_TRUE(alive);
        fx.stepSeconds(0.3);
        EXPECT_FALSE(alive);
    }
}

TEST(BulletSlowMotionByRayCast, EndsWhenItsLifeRunsOut) {
    EngineFixture fx(0.02f);
    registerPlatformClasses();
    registerCameraClasses();
    GameObject& obj = fx.spawn("RayBullet");
    obj.add<Rigidbody>();
    obj.add<BulletSlowMotionByRayCast>().BulletLife = 1;
    Ref<GameObject> alive(&obj);
    fx.stepSeconds(0.9);
    EXPECT_TRUE(alive);
    fx.stepSeconds(0.2);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace gs::test
