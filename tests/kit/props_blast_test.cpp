// Grenades, mines and explosive props: who a blast hurts, how often, and the mine-death flag.
#include <gtest/gtest.h>

#include "platform/kit/blast.h"
#include "platform/kit/exploding_barrel.h"
#include "platform/kit/land_mine.h"
#include "platform/kit/thrown_grenade.h"
#include "platform/services/shake_service.h"
#include "tests/kit/enemy_fixture.h"

namespace gs::test {
namespace {

TEST(ThrownGrenade, KillingTwoZombiesRaisesBothDeathEventsAndCountsTwoKills) {
    ZombieFixture f;
    f.floor();
    // Placed 60 away, far outside the grenade's radius of 7, so the player takes no part in the
    // result.
    f.player({0, 0.9f, -60});
    EnemyAgent& a = f.zombie("A", {1.5f, 0, 0});
    EnemyAgent& b = f.zombie("B", {-2, 0, 0});
    // Hurt once it survives; hurt once per collider (body and head) it would not.
    EnemyAgent& c = f.zombie("C", {0, 0, 5});
    // 150 is below the grenade's 200, so the two near zombies can die from one hit while the one
    // at distance 5 lives on the weakened damage.
    for (EnemyAgent* z : {&a, &b, &c}) ZombieFixture::damageOf(*z).hitPoints = 150;
    int deathsA = 0, deathsB = 0;
    ZombieFixture::damageOf(a).onDie.addListener([&] { ++deathsA; });
    ZombieFixture::damageOf(b).onDie.addListener([&] { ++deathsB; });

    GameObject& g = f.spawn("Grenade");
    g.transform().setPosition({0, 0.2f, 0});
    auto& grenade = g.add<ThrownGrenade>();
    grenade.fuseTime = 0.5f;
    grenade.radius = 7;
    grenade.damage = 200;
    // 0.4 s is short of the 0.5 s fuse and the next 0.2 s passes it, so the two steps bracket the
    // explosion.
    f.stepSeconds(0.4);
    EXPECT_EQ(f.hooks->kills, 0) << "the fuse is still burning";
    f.stepSeconds(0.2);

    EXPECT_EQ(deathsA, 1);
    EXPECT_EQ(deathsB, 1);
    EXPECT_EQ(f.hooks->kills, 2);
    EnemyDamage& cd = ZombieFixture::damageOf(c);
    EXPECT_FALSE(cd.dead());
    // The expected loss uses the ground distance of 5; the tolerance of 1 absorbs small
    // differences in how the distance is measured.
    EXPECT_NEAR(cd.hitPoints, 150 - blastFalloff(200, 5.0f, 7), 1.0f);
    EXPECT_TRUE(c.hunting()) << "the survivor heard the kills";
    EXPECT_FALSE(g.activeSelf()) << "back to its pool";
}

TEST(LandMine, ThePlayerItKillsDiesAMineDeath) {
    // Both ways of setting off the mine must end in the same flag: damage from a shot, and contact
    // through the trigger.
    for (bool shot : {false, true}) {
        SCOPED_TRACE(shot ? "shot" : "stepped on");
        ZombieFixture f;
        GameObject& m = f.spawn("Mine");
        m.transform().setPosition({0, 0, 3});
        m.add<BoxCollider>().isTrigger = true;
        auto& mine = m.add<LandMine>();
        StandInPlayer& p = f.player({0, 0.9f, 0});
        auto& body = p.gameObject().add<Rigidbody>();
        // The test moves the player by hand, so the body is kinematic and physics only reports the
        // overlap.
        body.isKinematic = true;
        f.stepFrames(3);
        ASSERT_TRUE(p.hits.empty());

        if (shot) {
            // The player is still 3 units away in this case, so the checks ask for some damage but
            // not for a fatal amount.
            mine.applyDamage(10);
        } else {
            // 20 steps of 0.2 cover at most 4 units, enough to cross the mine at z 3; the loop
            // stops at the first hit.
            for (int i = 0; i < 20 && p.hits.empty(); ++i) {
                p.transform().setPosition(p.transform().position() + Vec3(0, 0, 0.2f));
                f.stepFrames(1);
            }
        }
        ASSERT_EQ(p.hits.size(), 1u);
        EXPECT_TRUE(p.hits[0].second) << "fromMine";
        if (!shot) {
            EXPECT_GE(p.hits[0].first, 100) << "a mine underfoot kills";
        }
        EXPECT_GT(p.hits[0].first, 0);
        EXPECT_FALSE(m.activeSelf());
        // The mine is already switched off, so another shot must not add a second hit.
        mine.applyDamage(10);
        EXPECT_EQ(p.hits.size(), 1u) << "a mine goes off once";
    }
}

TEST(ExplosiveProp, ShotBarrelSetsOffItsNeighbourAMomentLater) {
    ZombieFixture f;
    auto barrel = [&](const char* name, Vec3 at) -> ExplosiveProp& {
        GameObject& o = f.spawn(name);
        o.setLayer(27);
        o.transform().setPosition(at);
        o.add<BoxCollider>();
        return o.add<ExplosiveProp>();
    };
    // The second barrel stands 3 units from the first, within its blast, while the distant one at
    // 30 must stay whole.
    ExplosiveProp& first = barrel("First", {0, 0.5f, 0});
    ExplosiveProp& second = barrel("Second", {3, 0.5f, 0});
    ExplosiveProp& distant = barrel("Distant", {30, 0.5f, 0});
    EnemyAgent& z = f.zombie("Z", {0, 0, 2});
    f.stepFrames(1);

    // 5 points are not enough to set the barrel off; the next 20 are, and the blast happens inside
    // that call, before any frame is stepped.
    first.applyDamage(5);
    EXPECT_FALSE(first.exploded());
    first.applyDamage(20);
    EXPECT_TRUE(first.exploded());
    EXPECT_TRUE(ZombieFixture::damageOf(z).dead());
    // The neighbour waits a moment instead of exploding within the first barrel's call, so a chain
    // spreads over time.
    EXPECT_FALSE(second.exploded()) << "not in the same instant";
    f.stepSeconds(0.3);
    EXPECT_TRUE(second.exploded());
    EXPECT_FALSE(distant.exploded());
    // The zombie dies in the first blast, and the second must not count it again.
    EXPECT_EQ(f.hooks->kills, 1);
}

TEST(ExplodingBarrel, AStampedHitBurnsThenExplodes) {
    ZombieFixture f;
    StandInPlayer& p = f.player({0, 0.9f, 0});
    GameObject& o = f.spawn("Barrel");
    o.transform().setPosition({2, 0.5f, 0});
    o.add<BoxCollider>();
    auto& barrel = o.add<ExplodingBarrel>();
    barrel.burnTime = 1;
    // Time passes before the first hit, so its stamp of about 0.5 can be told from zero.
    f.stepSeconds(0.5);
    barrel.stampHit();
    double stamped = barrel.hitTime;
    EXPECT_NEAR(stamped, 0.5, 0.03);
    f.stepSeconds(0.5);
    // A second hit at about 1.0 must not move the stamp. With a burn time of 1 the barrel is due
    // at about 1.5, so it is whole now and gone at 1.6; a restarted fuse would run until 2.0.
    barrel.stampHit();
    EXPECT_EQ(barrel.hitTime, stamped) << "the first hit lit the fuse";
    EXPECT_FALSE(barrel.exploded());
    f.stepSeconds(0.6);
    EXPECT_TRUE(barrel.exploded());
    ASSERT_EQ(p.hits.size(), 1u);
    EXPECT_FALSE(p.hits[0].second) << "a barrel is no mine";
}

}  // namespace
}  // namespace gs::test

namespace gs::test {
namespace {

TEST(Blast, ShakesTheViewWhenNearAndNotFromAfar) {
    struct Case {
        float distance;
        // With a radius of 6, the view shakes at 3, inside the blast, and also at 18, three times
        // the radius; at 40 it stays still.
        bool shakes;
    } cases[] = {{3, true}, {18, true}, {40, false}};
    for (const Case& c : cases) {
        ZombieFixture f;
        // The service has to be installed before detonate, which is what starts the shake.
        f.e().install(std::make_unique<ShakeService>(f.e()));
        GameObject& cam = f.spawn("Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 1.6f, -c.distance});
        Blast b;
        b.radius = 6;
        detonate(f.e(), b);
        // A few frames let the service work out its offset, so the rotation can be checked along
        // with the number of active shakes.
        f.stepFrames(3);
        auto* shake = f.e().service<ShakeService>();
        EXPECT_EQ(shake->activeCount() > 0, c.shakes) << c.distance;
        EXPECT_EQ(length(shake->currentOffset().rotation) > 1e-4f, c.shakes) << c.distance;
    }
}

}  // namespace
}  // namespace gs::test
