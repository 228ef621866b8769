// The zombie's damage receiver and its hit zones: the kill, counted once, and body-part factors.
#include <gtest/gtest.h>

#include "tests/kit/enemy_fixture.h"

namespace gs::test {
namespace {

// The first 60 leaves 40 hit points and the second kills. Two more hits, one on the body and one
// through the head zone, must then change neither the hit points nor either death count.
TEST(EnemyDamage, DamageAfterDeathChangesNothingAndTheBodyGoesAway) {
    ZombieFixture f;
    f.player({0, 0.9f, -60});
    EnemyAgent& z = f.zombie("Z", {0, 0, 0});
    EnemyDamage& dmg = ZombieFixture::damageOf(z);
    dmg.removeDelay = 3;
    int deaths = 0;
    dmg.onDie.addListener([&] { ++deaths; });
    f.stepFrames(1);

    dmg.applyDamage(60, vec3::zero, vec3::zero);
    EXPECT_FLOAT_EQ(dmg.hitPoints, 40);
    EXPECT_TRUE(z.hunting()) << "a wounded zombie hunts";
    dmg.applyDamage(60, vec3::zero, {0, 1, -3});
    // Read after the fatal hit instead of assuming 0, so the check holds wherever that hit leaves
    // the value.
    float after = dmg.hitPoints;
    dmg.applyDamage(60, vec3::zero, vec3::zero);
    z.gameObject().find("Head")->get<HitZone>()->applyDamage(60, vec3::zero, vec3::zero);
    EXPECT_FLOAT_EQ(dmg.hitPoints, after);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(f.hooks->kills, 1);

    EXPECT_FALSE(z.enabled()) << "the weapons read a dead zombie by its brain's flag";
    for (auto* c : z.gameObject().getAllInChildren<Collider>(true)) EXPECT_FALSE(c->enabled());
    // The ray starts in front of the chest line and would strike the body capsule if its collider
    // were still on.
    EXPECT_FALSE(f.world->raycast({0, 1, -3}, vec3::forward, 10)) << "a corpse takes no more hits";

    f.stepSeconds(1);
    EXPECT_GT(angleBetween(z.transform().rotation(), identityQuat()), 80.0f) << "the body fell over";
    // A plain reference would dangle once the body is removed, so the object is watched through a
    // Ref that turns false. The waits add up to 3.1 seconds, just past the delay of 3.
    Ref<GameObject> body(&z.gameObject());
    f.stepSeconds(2.1);
    EXPECT_FALSE(body) << "removed after removeDelay";
}

// A hit of 10 on 100 hit points costs 40 at factor 4, 10 at factor 1 and 7.5 at factor 0.75. A
// disabled zone passes nothing on, so the zombie keeps all 100.
TEST(HitZone, MultipliesByItsFactorAndForwardsToTheZombie) {
    struct Case {
        float factor;
        bool enabled;
        float expected;
    };
    for (Case c : {Case{4, true, 60}, Case{1, true, 90}, Case{0.75f, true, 92.5f}, Case{4, false, 100}}) {
        SCOPED_TRACE(testing::Message() << c.factor << (c.enabled ? "" : " disabled"));
        ZombieFixture f;
        EnemyAgent& z = f.zombie("Z", {0, 0, 0});
        HitZone& zone = *z.gameObject().find("Head")->get<HitZone>();
        zone.factor = c.factor;
        zone.setEnabled(c.enabled);
        zone.applyDamage(10, vec3::forward, vec3::zero);
        EXPECT_FLOAT_EQ(ZombieFixture::damageOf(z).hitPoints, c.expected);
    }
}

// Each hit is worth 25 x 4 = 100, so the first one kills and the second lands on a dead zombie
// without adding a kill.
TEST(EnemyDamage, HeadShotKillsThroughTheZoneAndCountsOnce) {
    ZombieFixture f;
    EnemyAgent& z = f.zombie("Z", {0, 0, 0});
    HitZone& head = *z.gameObject().find("Head")->get<HitZone>();
    head.applyDamage(25, vec3::forward, vec3::zero);
    head.applyDamage(25, vec3::forward, vec3::zero);
    EXPECT_TRUE(ZombieFixture::damageOf(z).dead());
    EXPECT_EQ(f.hooks->kills, 1);
}

TEST(EnemyDamage, SlowMotionDeathSlowsTimeBrieflyAndRestoresIt) {
    ZombieFixture f;
    EnemyAgent& z = f.zombie("Z", {0, 0, 0});
    EnemyDamage& dmg = ZombieFixture::damageOf(z);
    // A chance of 1 takes the randomness out, so this death is certain to slow time.
    dmg.slowMotionDeathChance = 1;
    dmg.slowMotionSeconds = 0.5f;
    dmg.applyDamage(100, vec3::zero, vec3::zero);
    EXPECT_FLOAT_EQ(f.e().clock().timeScale, dmg.slowMotionScale);
    // The zombies' parent switched off mid-moment cannot leave the game slowed down.
    z.gameObject().setActive(false);
    // Runs past the half second of slow motion with the zombie inactive, so the time scale must be
    // restored by something that does not need its updates.
    f.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(f.e().clock().timeScale, 1.0f);
}

}  // namespace
}  // namespace gs::test
