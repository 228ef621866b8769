// Pools, impact effects by surface, shells, arrows and the props that break, drop and crumble.
#include <gtest/gtest.h>

#include "platform/kit/arrow_projectile.h"
#include "platform/kit/breakable_prop.h"
#include "platform/kit/crumble_prop.h"
#include "platform/kit/drop_on_hit.h"
#include "platform/kit/impact_fx.h"
#include "platform/kit/pooled_spawner.h"
#include "platform/kit/shell_casing.h"
#include "platform/physics/character_controller.h"
#include "platform/services/shatter_service.h"
#include "tests/kit/enemy_fixture.h"

namespace gs::test {
namespace {

// A spawner with `n` hidden templates named "T0", "T1", ...
PooledSpawner& spawnerWith(ZombieFixture& f, int n) {
    GameObject& holder = f.spawn("Pool");
    auto& s = holder.add<PooledSpawner>();
    for (int i = 0; i < n; ++i) {
        GameObject& t = f.spawn("T" + std::to_string(i));
        // The originals stay inactive and serve only as models; what spawn hands out is an active
        // copy.
        t.setActive(false);
        s.templates.emplace_back(&t);
    }
    return s;
}

TEST(PooledSpawner, ReusesHiddenCopiesAndMakesNewOnesWhenAllAreOut) {
    ZombieFixture f;
    PooledSpawner& pool = spawnerWith(f, 2);
    // No copy of template 1 exists yet, and the first is still active when the second is asked
    // for, so both calls have to make a new object.
    GameObject* a = pool.spawn(1, {1, 2, 3}, identityQuat());
    GameObject* b = pool.spawn(1, {0, 0, 0}, identityQuat());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
    EXPECT_NE(a, pool.templates[1].get()) << "templates are never handed out";
    // Hiding an object is all it takes to give it back. There is no return call: the next spawn
    // for the same index picks the inactive copy, moves it and shows it again, so the pool stays
    // at two.
    a->setActive(false);
    EXPECT_EQ(pool.spawn(1, {4, 4, 4}, identityQuat()), a);
    EXPECT_EQ(pool.poolSize(1), 2u);
    EXPECT_EQ(pool.poolSize(0), 0u);

    // An index past the templates gives null, and the complaint is logged once however often the
    // same bad index is asked for. The count below compares whole log lines.
    EXPECT_EQ(pool.spawn(7, {}, identityQuat()), nullptr);
    EXPECT_EQ(pool.spawn(7, {}, identityQuat()), nullptr);
    EXPECT_EQ(std::count(f.log().begin(), f.log().end(), "PooledSpawner: no template at index 7"), 1);
}

TEST(ImpactFx, ChoosesTheEffectByTheHitObjectsTagAndHidesItAfterItsLifetime) {
    struct Case {
        const char* tag;
        int pool;
    };
    // HitBox shares the blood effect with Flesh, and a tag without an effect of its own, such as
    // Wood, falls through to dust like an untagged object.
    for (Case c : {Case{"Flesh", 0}, Case{"HitBox", 0}, Case{"Water", 1}, Case{"Metal", 2},
                   Case{"Untagged", 3}, Case{"Wood", 3}}) {
        SCOPED_TRACE(c.tag);
        // Each case gets its own fixture, so its pools start empty and a pool size of 1 later on
        // means exactly this one effect was made.
        ZombieFixture f;
        PooledSpawner& pool = spawnerWith(f, 4);
        auto& fx = f.spawn("Fx").add<ImpactFx>();
        // The indices equal the template numbers, so the case's pool number is also the digit in
        // the name of the expected effect: sparks come from index 2 and are copies of "T2".
        fx.bloodIndex = 0, fx.splashIndex = 1, fx.sparksIndex = 2, fx.dustIndex = 3;
        fx.effectLifetime = 0.5f;
        GameObject& target = f.spawn("Target");
        target.setTag(c.tag);
        auto& col = target.add<BoxCollider>();

        GameObject* effect = fx.impactEffects(&col, {0, 1, 0}, false, false, vec3::back);
        ASSERT_TRUE(effect);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that lets the copy's name carry a suffix.
        EXPECT_EQ(effect->name().rfind("T" + std::to_string(c.pool), 0), 0u) << effect->name();
        EXPECT_EQ(pool.poolSize(c.pool), 1u);
        f.stepSeconds(0.6);
        EXPECT_FALSE(effect->activeSelf()) << "back in the pool";
    }
}

TEST(ImpactFx, BulletMarksStickToWhatWasHitAndTheOldestGoesPastTheCap) {
    ZombieFixture f;
    spawnerWith(f, 1);
    auto& fx = f.spawn("Fx").add<ImpactFx>();
    fx.markIndex = 0;
    fx.maxMarks = 3;
    GameObject& door = f.wall({0, 1, 5}, {4, 2, 0.2f});
    std::vector<GameObject*> marks;
    // The shots go out at x = -1, -0.5, 0 and 0.5, one more than the three marks allowed.
    for (int i = 0; i < 4; ++i) {
        auto hit = f.world->raycast({i * 0.5f - 1, 1, 0}, vec3::forward, 20);
        ASSERT_TRUE(hit);
        marks.push_back(fx.bulletMarks(*hit, false));
        ASSERT_TRUE(marks.back());
    }
    // Pointer equality shows that the object itself was reused. From here on marks[0] and marks[3]
    // are the same mark, and three are live.
    EXPECT_EQ(marks[0], marks[3]) << "the oldest was taken back for the fourth";
    EXPECT_LT(marks[3]->transform().position().x, 0.6f);
    EXPECT_EQ(marks[1]->parent(), &door);
    EXPECT_EQ(fx.liveMarks(), 3u);
    // The mark is a child of the door, so moving the door by 1 along z must carry the mark's world
    // position along by the same amount.
    Vec3 before = marks[1]->transform().position();
    door.transform().setPosition({0, 1, 6});
    EXPECT_NEAR(marks[1]->transform().position().z, before.z + 1, 1e-4f);
}

TEST(ShellCasing, HidesItselfAfterItsDuration) {
    ZombieFixture f;
    GameObject& o = f.spawn("Shell");
    o.add<Rigidbody>();
    o.add<BoxCollider>().size = {0.02f, 0.02f, 0.05f};
    auto& shell = o.add<ShellCasing>();
    shell.duration = 1;
    shell.InitializeShell();
    // The two waits end at 0.9 and 1.1 seconds, on either side of the one-second duration.
    f.stepSeconds(0.9);
    EXPECT_TRUE(o.activeSelf());
    f.stepSeconds(0.2);
    EXPECT_FALSE(o.activeSelf());
}

// Spent shells ride along under the gun; the player walks on through them.
TEST(ShellCasing, NeverBlocksThePlayersCapsule) {
    ZombieFixture f;
    GameObject& player = f.spawn("Player");
    player.transform().setPosition({0, 1.05f, 0});
    auto& cc = player.add<CharacterController>();
    cc.radius = 0.4f;
    cc.height = 2;
    GameObject& o = f.spawn("Shell", &player);
    // The box's near face lies at z = 0.7 - 0.2 = 0.5 and the capsule's front at 0.4. If the shell
    // counted as an obstacle, the move of 0.5 below would be cut short after about 0.1.
    o.transform().setPosition({0, 1.05f, 0.7f});
    o.add<Rigidbody>().isKinematic = true;
    o.add<BoxCollider>().size = {0.4f, 0.4f, 0.4f};
    auto& shell = o.add<ShellCasing>();
    shell.playerObj = &player;
    shell.InitializeShell();
    o.get<Rigidbody>()->isKinematic = true;  // held in the capsule's way
    f.stepFrames(1);
    cc.move({0, 0, 0.5f});
    EXPECT_NEAR(player.transform().position().z, 0.5f, 1e-3f);
}

TEST(ArrowProjectile, HurtsTheHitZoneItStrikesAndSticksInIt) {
    ZombieFixture f;
    f.player({0, 0.9f, -60});
    EnemyAgent& z = f.zombie("Z", {0, 0, 6});
    GameObject& o = f.spawn("Arrow");
    o.transform().setPosition({0, 1.7f, 0});
    auto& rb = o.add<Rigidbody>();
    // Without gravity the arrow keeps its height of 1.7 and arrives at the head rather than lower
    // on the body.
    rb.useGravity = false;
    o.add<SphereCollider>().radius = 0.03f;
    auto& arrow = o.add<ArrowProjectile>();
    arrow.damage = 10;
    arrow.addedDamage = 5;
    arrow.InitializeProjectile();
    rb.setVelocity({0, 0, 40});
    // Stops at the first frame in which the arrow has struck, and gives up after 50 so that a miss
    // fails below instead of looping forever.
    for (int i = 0; i < 50 && !arrow.stuck(); ++i) f.stepFrames(1);

    ASSERT_TRUE(arrow.stuck());
    // Both damage fields add up before the zone's factor applies: (10 + 5) * 4 = 60, which leaves
    // 40 of 100.
    EXPECT_FLOAT_EQ(ZombieFixture::damageOf(z).hitPoints, 100 - 15 * 4) << "head factor 4";
    EXPECT_EQ(arrow.stuckTo(), z.gameObject().find("Head"));
    EXPECT_TRUE(rb.isKinematic);
    Transform& head = z.gameObject().find("Head")->transform();
    // The arrow's place is noted in the head's own space. After the zombie moves 2 to the side,
    // the world position must have followed while this local offset stays the same.
    Vec3 inHead = head.inverseTransformPoint(o.transform().position());
    z.transform().setPosition({2, 0, 6});
    f.stepFrames(3);
    EXPECT_GT(o.transform().position().x, 1.5f);
    EXPECT_NEAR(distance(head.inverseTransformPoint(o.transform().position()), inHead), 0, 1e-3f)
        << "rides along";
}

TEST(Props, BreakDropAndCrumble) {
    ZombieFixture f;
    GameObject& debris = f.spawn("Debris");
    debris.setActive(false);

    GameObject& crate = f.spawn("Crate");
    crate.add<BoxCollider>();
    auto& breakable = crate.add<BreakableProp>();
    breakable.hitPoints = 30;
    breakable.debris = &debris;
    // Counted after the crate and the debris template exist, so the only new root can be the
    // debris copy.
    std::size_t roots = f.scene().roots().size();
    breakable.applyDamage(20);
    EXPECT_TRUE(crate.activeSelf());
    // Of 30 points the first hit left 10, so this one breaks the crate. The next strikes an
    // already broken crate and must not leave a second copy.
    breakable.applyDamage(20);
    breakable.applyDamage(20);
    EXPECT_FALSE(crate.activeSelf());
    ASSERT_EQ(f.scene().roots().size(), roots + 1) << "one debris copy";
    GameObject* copy = f.scene().roots().back();
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_FALSE(debris.activeSelf()) << "the template stays hidden";

    GameObject& lamp = f.spawn("Lamp");
    lamp.transform().setPosition({5, 3, 0});
    lamp.add<BoxCollider>();
    auto& lampBody = lamp.add<Rigidbody>();
    lampBody.isKinematic = true;
    lamp.add<DropOnHit>().applyDamage(1);
    EXPECT_FALSE(lampBody.isKinematic);
    // Half a second of free fall covers about 9.81 * 0.25 / 2 = 1.2 units, from 3 down to roughly
    // 1.8.
    f.stepSeconds(0.5);
    EXPECT_LT(lamp.transform().position().y, 2.5f) << "it fell";

    // The order matters: both passes share one fixture and the service stays installed, so the
    // pass without it has to come first.
    for (bool withService : {false, true}) {
        SCOPED_TRACE(withService ? "shatter service" : "debris copy");
        if (withService) f.e().install<ShatterService>(std::make_unique<BasicShatterService>(f.e()));
        GameObject& wall = f.spawn("Crumbly");
        auto& crumble = wall.add<CrumbleProp>();
        crumble.debris = &debris;
        std::size_t before = f.scene().roots().size();
        // The second call finds the wall already crushed and must leave it hidden. Only some
        // growth in the roots is asked for, not a number of pieces.
        crumble.crush();
        crumble.crush();
        EXPECT_FALSE(wall.activeSelf());
        EXPECT_GT(f.scene().roots().size(), before) << "pieces were left behind";
    }
}

}  // namespace
}  // namespace gs::test
