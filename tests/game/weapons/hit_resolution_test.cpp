/*
 * Fires one real weapon at props and zombies and checks where the damage, the effects and the
 * bullet-time hand-over end up. Each test tunes the weapon while the player is still inactive,
 * places its targets, calls build to wake the player, then presses Fire and reads the results. The
 * bullet-time tests add a template bullet and a follow camera made of small fakes, which record
 * what the weapon writes into them. A shot that starts bullet time does no damage itself:
 * BulletHit or NoBulletHit has to finish it.
 */
#include <gtest/gtest.h>

#include "platform/kit/breakable_prop.h"
#include "weapon_rig.h"

using namespace gs;
using namespace gs::test;

namespace {

// Stand-ins for the kill bullet and its camera, with the fields and operations the hand-over
// reaches by name.
struct FakeKillBullet : Behaviour {
    Ref<WeaponBehavior> WB;
    Ref<GameObject> lookingPoint;
    float bulletEnemyDistance = 0;
    // Static, because the weapon makes the bullet from a template and the test holds no pointer to
    // the copy. It outlives a rig, so BulletTimeRig sets it back to 0 each time.
    static inline int spawned = 0;
    static void reflect(Reflect<FakeKillBullet>& r) {
        r.field("WB", &FakeKillBullet::WB);
        r.field("lookingPoint", &FakeKillBullet::lookingPoint);
        r.field("bulletEnemyDistance", &FakeKillBullet::bulletEnemyDistance);
    }
    void awake() override { ++spawned; }
};

struct FakeBulletCamera : Behaviour {
    Ref<FakeKillBullet> bullet;
    Ref<GameObject> TargetObject;
    int effectCalls = 0;
    Ref<GameObject> placedAt;
    static void reflect(Reflect<FakeBulletCamera>& r) {
        r.field("bullet", &FakeBulletCamera::bullet);
        r.field("TargetObject", &FakeBulletCamera::TargetObject);
        // The hand-over looks up the string, not the C++ name, so a changed spelling here still
        // compiles and effectCalls then stays 0.
        r.operation("bulleyEffectCall", &FakeBulletCamera::bulleyEffectCall);
        r.operation("InitPosition", &FakeBulletCamera::InitPosition);
    }
    void bulleyEffectCall() { ++effectCalls; }
    void InitPosition(GameObject* at) { placedAt = at; }
};

// One aimed, semi-automatic shot.
void singleShots(WeaponBehavior& w, int damage = 10) {
    w.semiAuto = true;
    w.bulletsPerClip = w.bulletsToReload = 50;
    w.bulletsLeft = 50;
    // With no reserve to reload from, bulletsLeft changes only when a round is fired.
    w.ammo = 0;
    w.damage = damage;
}

BreakableProp& toughProp(WeaponRig& rig, const char* name, Vec3 center, Vec3 size, int layer = 1) {
    auto& o = rig.spawn(name);
    o.setLayer(layer);
    o.transform().setPosition(center);
    o.add<BoxCollider>().size = size;
    auto& prop = o.add<BreakableProp>();
    // Far more than one shot takes, so the prop survives and what remains shows the damage: 1000 -
    // 10 = 990.
    prop.hitPoints = 1000;
    return prop;
}

struct BulletTimeRig {
    WeaponRig rig;
    FakeBulletCamera* cam = nullptr;
    GameObject* bulletStart = nullptr;

    BulletTimeRig() {
        Registry::global().add<FakeKillBullet>("BulletSlowMotion");
        Registry::global().add<FakeBulletCamera>("BulletCamFollow");
        FakeKillBullet::spawned = 0;
        singleShots(*rig.weapon);
        auto& tmpl = rig.spawn("KillBullet");
        // Made inactive before the component goes on, so the template's own awake does not add to
        // spawned.
        tmpl.setActive(false);
        tmpl.add<FakeKillBullet>();
        // Copied along with the bullet as its child 0, which the follow camera is expected to
        // target.
        rig.spawn("Model", &tmpl);
        auto& camObj = rig.spawn("BulletCam");
        camObj.setActive(false);
        cam = &camObj.add<FakeBulletCamera>();
        bulletStart = &rig.spawn("BulletStart");
        // Eye height, 1.05 + 0.7, and half a metre in front of the player.
        bulletStart->transform().setPosition({0, 1.75f, 0.5f});
        rig.input->bulletSlowMotion = &tmpl;
        rig.input->bulletFollowCam = &camObj;
        rig.input->TPSPositionOfBullet = {bulletStart};
        rig.input->TPSCamPosition = {bulletStart};
    }
};

}  // namespace

TEST(HitResolution, ShotgunBlastIntoAWallShowsAtMostThreeImpacts) {
    WeaponRig rig;
    singleShots(*rig.weapon);
    rig.weapon->projectileCount = 8;
    // A spread this small keeps all eight pellets on the wall, which is 20 wide and 6 high with
    // its face 5.75 away.
    rig.weapon->shotSpread = 0.05f;
    rig.wall(6);
    rig.build();
    rig.press("Fire");
    EXPECT_EQ(rig.weapon->hitCount, 8) << "every pellet struck";
    EXPECT_EQ(rig.effects(kDust), 3u);
    EXPECT_EQ(rig.effects(kMark), 3u) << "the wall keeps a hole where each effect shows";
    EXPECT_EQ(rig.effects(kTracer), 8u);
}

TEST(HitResolution, AShotThroughWaterResolvesBothHitsAndOnlyTheSurfaceShowsAnEffect) {
    WeaponRig rig;
    singleShots(*rig.weapon);
    auto& water = rig.spawn("Water");
    water.setTag("Water");
    water.setLayer(18);
    // The water and the prop behind it both span y -1.5 to 4.5, so the level shot at 1.75 crosses
    // the water at z 4 and goes on to the prop at z 8.
    water.transform().setPosition({0, 1.5f, 4});
    water.add<BoxCollider>().size = {20, 6, 0.2f};
    auto& below = toughProp(rig, "Below", {0, 1.5f, 8}, {20, 6, 0.5f});
    rig.build();
    rig.press("Fire");
    EXPECT_FLOAT_EQ(below.hitPoints, 990) << "the second hit took the damage";
    EXPECT_EQ(rig.effects(kSplash), 1u);
    EXPECT_EQ(rig.effects(kDust), 0u) << "no effect for the hit below the surface";
}

TEST(HitResolution, ThirdPersonHitsANearTargetFromTheChestAndAFarOneFromTheCamera) {
    WeaponRig rig;
    singleShots(*rig.weapon);
    // Near: below the camera's line, in front of the chest.
    auto& near = toughProp(rig, "Near", {0, 1.2f, 1.2f}, {1, 1.6f, 0.3f});
    // Far: a target at camera height, and a decoy on the chest's line to it (beyond 1.5).
    auto& far = toughProp(rig, "Far", {3, 2.75f, 12}, {1, 0.6f, 0.3f});
    // The decoy sits halfway to the far target, with its top at 2.5. A line from the camera,
    // asserted to be above 2.5, to the target's centre at 2.75 passes over it, while the lower
    // line from the chest runs through it.
    auto& decoy = toughProp(rig, "Decoy", {1.5f, 2.3f, 6}, {0.6f, 0.4f, 0.3f});
    rig.rig->followToggle = false;
    rig.rig->thirdPerson = true;
    rig.build();
    ASSERT_GT(rig.camera->transform().position().y, 2.5f) << "the third-person camera sits above the head";
    rig.press("Fire");
    EXPECT_FLOAT_EQ(near.hitPoints, 990);

    // Taken away so that the chest ray finds nothing within its short reach and the camera's line
    // decides the second shot.
    near.gameObject().setActive(false);
    rig.player->transform().setRotation(lookRotation({3, 0, 12}));
    rig.stepSeconds(0.5);
    rig.press("Fire");
    EXPECT_FLOAT_EQ(far.hitPoints, 990);
    EXPECT_FLOAT_EQ(decoy.hitPoints, 1000) << "the chest ray only found it";
}

TEST(HitResolution, AHitBoxHitNeverDamagesDirectlyTheBulletBringsIt) {
    BulletTimeRig b;
    WeaponRig& rig = b.rig;
    // Set after the rig exists, because its constructor resets the GameManager. With three zombies
    // left, it is the HitBox tag that starts bullet time, not the last-zombie rule.
    GameManager::Instance().totalEnemies = 3;
    EnemyAgent& z = rig.zombie(6);
    auto& box = rig.spawn("HitBox", &z.gameObject());
    box.setTag("HitBox");
    box.setLayer(EnemyDamage::kZombieLayer);
    // The face of the box lies at 6 - 0.5 - 0.1 = 5.4, ahead of the body's front at 5.65, so the
    // ray meets the box first.
    box.transform().setLocalPosition({0, 1.75f, -0.5f});
    box.add<BoxCollider>().size = {0.6f, 0.4f, 0.2f};
    box.add<Rigidbody>().isKinematic = true;  // a body of its own: the hit reads its tag
    box.add<HitZone>().factor = 4;
    rig.build();
    rig.fpp->zoomed = true;
    rig.press("Fire");
    EnemyDamage& dmg = *z.gameObject().get<EnemyDamage>();
    EXPECT_FLOAT_EQ(dmg.hitPoints, 100);
    EXPECT_TRUE(GameManager::Instance().isBulletFired);
    // Called by hand in place of an arriving bullet, because the fake one does not fly or report a
    // hit.
    rig.weapon->BulletHit(&box);
    EXPECT_FLOAT_EQ(dmg.hitPoints, 60) << "head-box factor 4 on 10 damage";
    EXPECT_FALSE(rig.weapon->HeadShot);
}

TEST(HitResolution, BulletTimeStartsForHitBoxesAndTheLastZombie) {
    struct Case {
        const char* name;
        const char* tag;
        int total;  // zombies of the level, none killed yet
        bool zoomed;
        // starts: the shot turns into bullet time. atOnce: the bullet exists by the end of the
        // press instead of after delayTime.
        bool starts, atOnce;
    };
    // A hit box starts bullet time with three zombies left, flesh only when it is the last one. Of
    // these cases, just the zoomed hit-box shot skips the delay.
    const Case cases[] = {
        {"hit box, three left, zoomed", "HitBox", 3, true, true, true},
        {"hit box, three left, hip", "HitBox", 3, false, true, false},
        {"flesh, last zombie, zoomed", "Flesh", 1, true, true, false},
        {"flesh, last zombie, hip", "Flesh", 1, false, true, false},
        {"flesh, two left", "Flesh", 2, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BulletTimeRig b;
        WeaponRig& rig = b.rig;
        GameManager::Instance().totalEnemies = c.total;
        EnemyAgent& z = rig.zombie(6);
        // Replaces the "Flesh" tag that zombie() gives. Here the tag is on the body itself, with
        // no separate box as in the test above.
        z.gameObject().setTag(c.tag);
        rig.build();
        rig.fpp->zoomed = c.zoomed;
        int before = rig.weapon->bulletsLeft;
        rig.press("Fire");
        EnemyDamage& dmg = *z.gameObject().get<EnemyDamage>();
        ASSERT_EQ(rig.weapon->bulletsLeft, before - 1) << "the shot went off";
        EXPECT_EQ(GameManager::Instance().isBulletFired, c.starts);
        EXPECT_EQ(FakeKillBullet::spawned, c.starts && c.atOnce ? 1 : 0);
        if (!c.starts) {
            EXPECT_FLOAT_EQ(dmg.hitPoints, 90) << "an ordinary hit";
            EXPECT_EQ(rig.effects(kMark), 0u) << "a zombie's body bleeds and keeps no hole";
            continue;
        }
        EXPECT_FLOAT_EQ(dmg.hitPoints, 100) << "the bullet brings the damage";
        // Goes just past the delay. In the at-once case it also shows that no second bullet
        // follows the first.
        rig.stepSeconds(rig.input->delayTime + 0.05);
        ASSERT_EQ(FakeKillBullet::spawned, 1);
        FakeKillBullet* bullet = nullptr;
        // The inactive template carries the same component, so the active object is picked out as
        // the fired bullet.
        for (auto* k : rig.e().findObjectsOfType<FakeKillBullet>())
            if (k->gameObject().activeInHierarchy()) bullet = k;
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->WB.get(), rig.weapon);
        EXPECT_EQ(bullet->lookingPoint.get(), &z.gameObject());
        // The zombie's front is 5.65 from the eye; the trace starts a tenth of a metre out, where
        // the eye line passes the chest point.
        EXPECT_NEAR(bullet->bulletEnemyDistance, 5.55f, 0.05f);
        EXPECT_EQ(b.cam->bullet.get(), bullet);
        EXPECT_EQ(b.cam->TargetObject.get(), bullet->gameObject().child(0));
        EXPECT_EQ(b.cam->effectCalls, 1);
        EXPECT_EQ(b.cam->placedAt.get(), b.bulletStart);
        EXPECT_TRUE(b.cam->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(z.walkSpeed + z.runSpeed, 0) << "the target is frozen";
    }
}

TEST(HitResolution, AMissedKillBulletHandsTheViewBack) {
    BulletTimeRig b;
    WeaponRig& rig = b.rig;
    // One zombie left, so a plain body hit from the hip is enough to start bullet time.
    GameManager::Instance().totalEnemies = 1;
    rig.zombie(6);
    auto& scope = rig.spawn("Scope");
    scope.setActive(false);
    rig.input->Scopes = {&scope};
    rig.build();
    rig.press("Fire");
    ASSERT_TRUE(GameManager::Instance().isBulletFired);
    EXPECT_TRUE(rig.rig->thirdPerson) << "the kill shot shows the third-person view";
    // Called by hand for the same reason as BulletHit. The press took one frame, so the delayed
    // bullet has not appeared yet and the view is handed back without it.
    rig.weapon->NoBulletHit();
    EXPECT_FALSE(GameManager::Instance().isBulletFired);
    EXPECT_FALSE(rig.weapon->HeadShot);
    EXPECT_FALSE(rig.rig->thirdPerson) << "back to the view it had";
    EXPECT_TRUE(scope.activeSelf());
    EXPECT_FALSE(rig.logged("inside after hit")) << "no parachuting zombie was frozen";
}
