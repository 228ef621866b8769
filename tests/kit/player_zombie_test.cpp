// The kit's two halves together: a zombie hunts the real player controller and bites it to death,
// and the level flow hears of the death once, with the health cause.
#include <gtest/gtest.h>

#include "platform/kit/enemy_agent.h"
#include "platform/kit/enemy_damage.h"
#include "platform/nav/nav.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "tests/kit/player_fixture.h"

using namespace gs;

TEST(PlayerAndZombie, BitesUntilTheDeathCallsTheLevelHookWithTheHealthCause) {
    test::PlayerFixture f;
    GameObject& z = f.spawn("Walker");
    z.setLayer(13);
    z.setTag("Flesh");
    z.transform().setPosition({0, 0, 8});
    auto& agent = z.add<EnemyAgent>();
    // A player with 100 hit points falls to four bites of 25, so the death comes from repeated
    // bites and not from one blow.
    agent.attackDamage = 25;
    agent.attackRate = 0.5f;
    z.add<EnemyDamage>();
    auto& body = z.add<CapsuleCollider>();
    body.radius = 0.35f;
    body.height = 1.5f;
    // Half the 1.5 height as the centre puts the capsule's feet at the object's origin, on the
    // floor at y 0.
    body.center = {0, 0.75f, 0};
    agent.ActiveEnemy();

    // 1200 frames at 60 per second bound the hunt to 20 s; the loop ends early on the first
    // recorded death.
    for (int i = 0; i < 1200 && f.hooks->deaths.empty(); ++i) f.stepFrames(1);
    ASSERT_EQ(f.hooks->deaths.size(), 1u) << "the zombie reaches and kills the player within 20 s";
    EXPECT_FALSE(f.hooks->deaths[0]) << "bitten to death, not a mine";
    EXPECT_LE(f.fpp().hitPoints, 0);
    // The zombie stays in place for two more seconds, so a death reported per bite would raise the
    // count.
    f.stepSeconds(2);
    EXPECT_EQ(f.hooks->deaths.size(), 1u) << "further bites do not fail the level again";
}

TEST(PlayerAndZombie, AnAgentAuthoredToStopFarStillClosesInToBite) {
    test::PlayerFixture f;
    registerNavClasses();
    installNav(f.e());
    GameObject& z = f.spawn("Walker");
    z.setLayer(13);
    z.transform().setPosition({0, 0, 10});
    // The radii add up to 0.4 + 0.35 = 0.75, so stopping with the centres 1.2 apart would leave a
    // gap of 0.45 between the capsules. The agent must come closer than the authored distance.
    z.add<NavMeshAgent>().stoppingDistance = 1.2f;  // farther than a bite reaches
    auto& agent = z.add<EnemyAgent>();
    z.add<EnemyDamage>();
    z.add<Rigidbody>().isKinematic = true;
    auto& body = z.add<CapsuleCollider>();
    body.radius = 0.35f;
    body.height = 1.5f;
    body.center = {0, 0.75f, 0};
    agent.ActiveEnemy();
    // Ends at the first loss of hit points, as one bite is enough to prove that the zombie came
    // within reach.
    for (int i = 0; i < 1200 && f.fpp().hitPoints >= f.fpp().maximumHitPoints; ++i) f.stepFrames(1);
    EXPECT_LT(f.fpp().hitPoints, f.fpp().maximumHitPoints) << "the zombie got close enough to bite";
}
