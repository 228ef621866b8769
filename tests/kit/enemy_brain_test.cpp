// The zombie's brain: waking up on a kill nearby, hunting, biting, walking around walls, reset.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/kit/enemy_fixture.h"

namespace gs::test {
namespace {

// The victim dies at the origin with one zombie 6 units away and another 25 away, on either side
// of the default alert radius. The loud and silenced runs differ only in what the hooks answer
// about the chosen gun.
TEST(EnemyAgent, LoudKillWakesZombiesWithinTheRadiusAndASilencedOneDoesNot) {
    for (bool silenced : {false, true}) {
        SCOPED_TRACE(silenced ? "silenced" : "loud");
        ZombieFixture f;
        f.hooks->silenced = silenced;
        f.player({0, 0.9f, -80});  // far behind them: nobody sees or hears the player
        EnemyAgent& victim = f.zombie("Victim", {0, 0, 0});
        EnemyAgent& near = f.zombie("Near", {6, 0, 0});
        EnemyAgent& far = f.zombie("Far", {0, 0, 25});
        bool nearHuntingAtDeathEvent = false;
        // The listener runs inside applyDamage, so it catches whether the neighbour was already
        // hunting at that moment; a check after the call could not tell the order. The fixture's
        // hooks write "killed" to the same journal, which puts the event before the kill count.
        ZombieFixture::damageOf(victim).onDie.addListener([&] {
            f.journal.push_back("onDie");
            nearHuntingAtDeathEvent = near.hunting();
        });
        f.stepFrames(2);
        ASSERT_FALSE(near.hunting());

        ZombieFixture::damageOf(victim).applyDamage(150, vec3::forward, {0, 1, -5});
        EXPECT_EQ(nearHuntingAtDeathEvent, !silenced) << "the alert comes before the death event";
        EXPECT_EQ((std::vector<std::string>{"onDie", "killed"}), f.journal);
        f.stepFrames(5);
        EXPECT_EQ(near.hunting(), !silenced);
        EXPECT_FALSE(far.hunting()) << "outside the alert radius";
        EXPECT_TRUE(victim.dead());
    }
}

// Six bites of 15 leave 10 hit points and the seventh takes them to -5, hence seven hits.
TEST(EnemyAgent, ZombieThatSeesThePlayerRunsUpAndBitesUntilThePlayerDies) {
    ZombieFixture f;
    f.floor();
    EnemyAgent& z = f.zombie("Walker", {0, 0, 0});
    z.attackDamage = 15;
    z.attackRate = 1.0f;
    StandInPlayer& p = f.player({0, 0.9f, 8});
    std::vector<float> reach;  // zombie-to-player distance at each bite
    std::vector<double> when;
    // Called from within takeDamage, so position and time are those of the bite itself and not of
    // the end of the frame.
    p.onHit = [&] {
        Vec3 d = p.transform().position() - z.transform().position();
        // Height is left out: the player's position is the middle of its body, 0.9 up, while the
        // zombie's is at its feet.
        reach.push_back(std::hypot(d.x, d.z));
        when.push_back(f.e().clock().time);
    };
    // The cap ends the loop if the zombie never bites; the assertion after it then reports the
    // failure.
    for (int i = 0; i < 1000 && p.hitPoints > 0; ++i) f.stepFrames(1);

    ASSERT_LE(p.hitPoints, 0);
    ASSERT_EQ(p.hits.size(), 7u) << "100 hit points at 15 a bite";
    for (auto& [amount, mine] : p.hits) {
        EXPECT_FLOAT_EQ(amount, 15);
        EXPECT_FALSE(mine);
    }
    // A bite may land a little beyond attackRange, up to 1.2 times it. The first bite has no
    // predecessor, so the spacing check starts at the second.
    for (float r : reach) EXPECT_LE(r, z.attackRange * 1.2f + 1e-3f);
    for (std::size_t i = 1; i < when.size(); ++i) EXPECT_NEAR(when[i] - when[i - 1], 1.0, 0.03);
    EXPECT_EQ(z.mode(), EnemyAgent::Mode::Attack);
}

TEST(EnemyAgent, BlockedViewOrOutsideTheFieldOfViewLeavesItIdle) {
    struct Case {
        const char* name;
        Vec3 player;
        bool wall;
        bool sees;
    };
    for (Case c :
         {Case{"in front", {0, 0.9f, 10}, false, true}, Case{"behind", {0, 0.9f, -10}, false, false},
          Case{"too far", {0, 0.9f, 40}, false, false}, Case{"behind a wall", {0, 0.9f, 10}, true, false}}) {
        SCOPED_TRACE(c.name);
        ZombieFixture f;
        EnemyAgent& z = f.zombie("Z", {0, 0, 0});
        // Without wandering it keeps facing +z, so a turn cannot bring the player behind it into
        // view.
        z.wanderRadius = 0;
        f.player(c.player);
        // The wall stands halfway to the player and is 6 wide and 4 high, enough to cover the
        // whole body.
        if (c.wall) f.wall({0, 1, 5}, {6, 4, 0.5f});
        f.stepSeconds(1);
        EXPECT_EQ(z.hunting(), c.sees);
    }
}

TEST(EnemyAgent, ShotIsHeardWithinItsRadius) {
    ZombieFixture f;
    f.player({0, 0.9f, -60});
    EnemyAgent& near = f.zombie("Near", {10, 0, 0});
    EnemyAgent& far = f.zombie("Far", {30, 0, 0});
    f.stepFrames(1);
    // The call is static and takes effect at once, with no frame stepped before the checks. The
    // radius of 20 lies between the two distances, 10 and 30.
    EnemyAgent::reportNoise({0, 0, 0}, 20);
    EXPECT_TRUE(near.hunting());
    EXPECT_FALSE(far.hunting());
}

// The wall spans x from -4 to 4 on the straight line to the player, so the only way there is
// around an end. It also hides the player, so the zombie is woken by hand.
TEST(EnemyAgent, WalksAroundAWallToReachThePlayer) {
    ZombieFixture f(true);
    f.floor(20);
    GameObject& wall = f.wall({0, 1, 5}, {8, 2, 0.5f});
    EnemyAgent& z = f.zombie("Z", {0, 0, 0}, nullptr, true);
    StandInPlayer& p = f.player({0, 0.9f, 10}, true);
    f.stepFrames(1);
    z.ActiveEnemy();
    bool throughWall = false;
    for (int i = 0; i < 1500 && p.hits.empty(); ++i) {
        f.stepFrames(1);
        Vec3 pos = z.transform().position();
        // This is the wall's own footprint, 0.25 either side of z = 5. It is tested after each
        // frame because the end position alone would not show a shortcut.
        if (std::abs(pos.x) < 4 && std::abs(pos.z - 5) < 0.25f) throughWall = true;
    }
    EXPECT_FALSE(throughWall);
    ASSERT_FALSE(p.hits.empty()) << "it never reached the player";
    EXPECT_LT(distance(z.transform().position(), p.transform().position()), 2.5f);
    (void)wall;
}

// Hunting has to survive neither the switch-off nor the reset, while death has to survive both.
// The player is 60 units behind, so nothing but a message can wake the zombie afterwards.
TEST(EnemyAgent, ResetAfterItsParentWasSwitchedOffAndOnIdlesUntilAlerted) {
    ZombieFixture f;
    f.player({0, 0.9f, -60});
    GameObject& parent = f.spawn("Zombies");
    EnemyAgent& z = f.zombie("Z", {0, 0, 0}, &parent);
    EnemyAgent& fallen = f.zombie("Fallen", {3, 0, 0}, &parent);
    f.stepFrames(1);
    z.gameObject().sendMessageUpwards("ActiveEnemy");
    ASSERT_TRUE(z.hunting());
    ZombieFixture::damageOf(fallen).applyDamage(500, vec3::zero, vec3::zero);

    parent.setActive(false);
    f.stepFrames(3);
    parent.setActive(true);
    // Resets the dead one along with the living, since the reset has to respect death by itself.
    for (auto* a : parent.getAllInChildren<EnemyAgent>(true)) a->reset();
    f.stepSeconds(2);
    EXPECT_FALSE(z.hunting());
    EXPECT_TRUE(fallen.dead()) << "a reset never raises the dead";

    // The head collider's message climbs to the brain.
    z.gameObject().find("Head")->sendMessageUpwards("ActiveEnemy");
    EXPECT_TRUE(z.hunting());
}

TEST(EnemyAgent, ACrowdClosesInAroundThePlayerInsteadOfPilingUp) {
    ZombieFixture f;
    f.player({0, 0.9f, 0});
    std::vector<EnemyAgent*> crowd;
    for (int i = 0; i < 6; ++i) {
        // Spreads the six evenly over a full turn, 60 degrees apart on a circle of radius 10, so
        // neighbours also start 10 apart.
        float a = 6.2831853f * static_cast<float>(i) / 6.0f;
        crowd.push_back(&f.zombie("Z" + std::to_string(i), {10 * std::cos(a), 0, 10 * std::sin(a)}));
        crowd.back()->ActiveEnemy();
    }
    f.stepSeconds(8);
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        EXPECT_EQ(crowd[i]->mode(), EnemyAgent::Mode::Attack) << i;
        // Starting at i + 1 compares each pair once, 15 in all. The least gap of 0.6 is just under
        // the 0.7 of two body radii.
        for (std::size_t j = i + 1; j < crowd.size(); ++j)
            EXPECT_GT(distance(crowd[i]->transform().position(), crowd[j]->transform().position()), 0.6f);
    }
}

TEST(EnemyAgent, FrozenSpeedsHoldAHuntingZombieInPlace) {
    ZombieFixture f;
    f.player({0, 0.9f, 15});
    EnemyAgent& z = f.zombie("Z", {0, 0, 0});
    z.ActiveEnemy();
    f.stepFrames(5);
    // Set in the middle of the hunt, so the brain has to use the current speeds and not ones
    // stored when it woke. Standing still must not end the hunt either.
    z.walkSpeed = z.runSpeed = 0;
    Vec3 before = z.transform().position();
    f.stepSeconds(1);
    EXPECT_LT(distance(before, z.transform().position()), 1e-4f);
    EXPECT_TRUE(z.hunting());
}

}  // namespace
}  // namespace gs::test
