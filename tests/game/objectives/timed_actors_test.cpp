/*
 * Drives timed level actors through simulated seconds and looks at the scene just before and just
 * after each moment when something is due. Pumpkins and TrainsController are put on an inactive
 * holder and configured there, and their clock starts when the holder is switched on.
 * GroundDetection is tested on a falling figure built by ParachuteScene, with physics boxes as
 * ground and roof. The waits add up within a test, so changing one shifts every later check.
 */
#include <gtest/gtest.h>

#include "game/objectives/ground_detection.h"
#include "game/objectives/pumpkins.h"
#include "game/objectives/trains_controller.h"
#include "platform/kit/first_person_player.h"
#include "tests/game/objectives/actor_rig.h"

namespace gs::test {
namespace {

// With the default time the pumpkins come at 60, 105, 135, 150 and 165 seconds, so the gaps shrink
// from 45 to 30 to 15. The cut scene runs from 60 to 80 and keeps the enemies and the panel hidden
// and the player invulnerable meanwhile.
TEST(Pumpkins, ComeOnAShrinkingScheduleAfterTheCutScene) {
    ActorRig rig;
    GameObject& zombies = rig.spawn("Zombies");
    GameObject& hud = rig.spawn("HUD");
    GameObject& cut = rig.spawn("PumpkinCutScene");
    cut.setActive(false);
    auto& player = rig.spawn("Player").add<FirstPersonPlayer>();
    GameObject& holder = rig.spawn("Pumpkins");
    // The pumpkins themselves are left unrotated, so the 90 degrees found on the copy below can
    // only come from the holder.
    holder.transform().setEulerAngles({0, 90, 0});
    // Inactive until all fields are set, so that the component does not start with empty lists.
    // Switching the holder on is time zero for this test.
    holder.setActive(false);
    auto& p = holder.add<Pumpkins>();
    for (int n = 0; n < 5; ++n) {
        p.pumpkins.push_back(&rig.spawn("Pumpkin" + std::to_string(n)));
        GameObject& spot = rig.spawn("Spot" + std::to_string(n));
        // A different x for each spot lets a copy's position tell which spot it was given.
        spot.transform().setPosition({static_cast<float>(n), 0, 7});
        p.Positions.push_back(&spot);
    }
    p.Done = true;
    p.CutScene = &cut;
    p.Enemies = &zombies;
    p.UIPanel = &hud;
    p.playerController = &player;
    holder.setActive(true);

    // A copy keeps its template's name, so each name counts one template plus its copies. Taking
    // one off per name leaves 0 at the start and 5 when each pumpkin has come once.
    auto placed = [&] {
        int n = 0;
        for (int i = 0; i < 5; ++i) n += rig.count("Pumpkin" + std::to_string(i)) - 1;
        return n;
    };
    rig.seconds(59.9);
    EXPECT_EQ(placed(), 0);
    EXPECT_FALSE(cut.activeSelf());
    rig.seconds(0.2);  // the first pumpkin comes with the cut scene
    EXPECT_EQ(placed(), 1);
    EXPECT_TRUE(cut.activeSelf());
    EXPECT_FALSE(zombies.activeSelf());
    EXPECT_FALSE(hud.activeSelf());
    EXPECT_TRUE(player.invulnerable);
    // The flag was set to true above and is cleared by the time the cut scene is showing.
    EXPECT_FALSE(p.Done);
    GameObject* first = nullptr;
    // Template and copy are both called Pumpkin0, so the template is ruled out by its address.
    rig.e().activeScene().forEach([&](GameObject* o) {
        if (o->name() == "Pumpkin0" && o != p.pumpkins[0].get()) first = o;
    });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().position(), Vec3(0, 0, 7));
    EXPECT_NEAR(first->transform().eulerAngles().y, 90, 1e-3);

    // 60.1 + 19.8 = 79.9 seconds, just short of the end of the cut scene at 80.
    rig.seconds(19.8);
    EXPECT_FALSE(zombies.activeSelf());
    rig.seconds(0.2);  // 20 seconds later everything is back
    EXPECT_TRUE(zombies.activeSelf());
    EXPECT_TRUE(hud.activeSelf());
    EXPECT_FALSE(player.invulnerable);
    EXPECT_FALSE(cut.activeSelf());

    // Each pair of times straddles one arrival by a tenth of a second. The last entry, at 260,
    // shows that no sixth pumpkin follows.
    const struct {
        double at;
        int placed;
    } timeline[] = {{104.9, 1}, {105.1, 2}, {134.9, 2}, {135.1, 3}, {149.9, 3},
                    {150.1, 4}, {164.9, 4}, {165.1, 5}, {260, 5}};
    // The sum of the waits so far: 59.9 + 0.2 + 19.8 + 0.2.
    double now = 80.1;
    for (auto t : timeline) {
        rig.seconds(t.at - now);
        now = t.at;
        EXPECT_EQ(placed(), t.placed) << "at " << t.at;
    }
    EXPECT_FALSE(cut.activeSelf());  // shown only once
}

// Sets up a figure sinking at 5 units a second towards a ground whose surface lies at y = 0, with
// a roof in its way at 10. The pointers refer to objects in the rig's scene and are not owned
// here; they dangle once the scene removes an object.
struct ParachuteScene {
    ActorRig rig;
    GameObject* chute;
    GroundDetection* para;
    GameObject *zombies, *dummy, *live, *canopy, *smoke;

    explicit ParachuteScene(float height) {
        rig.physics();
        GameObject& ground = rig.spawn("Ground");
        ground.setTag("Ground");
        boxAt(ground, {0, -0.5f, 0}, {50, 1, 50});
        GameObject& roof = rig.spawn("Roof");
        roof.setTag("Roof");
        boxAt(roof, {0, 10, 0}, {50, 0.2f, 50});
        zombies = &rig.spawn("Zombies");
        chute = &rig.spawn("Parachuter");
        boxAt(*chute, {3, height, 4}, {1, 2, 1});  // the figure is shootable
        dummy = &rig.spawn("Dummy", chute);
        live = &rig.spawn("LiveZombie", chute);
        // The offset makes the live zombie's world position differ from its parent's, so a release
        // that failed to keep its place would show.
        live->transform().setLocalPosition({0, -1, 0});
        live->setActive(false);
        canopy = &rig.spawn("Canopy", chute);
        smoke = &rig.spawn("Smoke", chute);
        smoke->setActive(false);
        para = &chute->add<GroundDetection>();
        para->isGamePlayEnemy = true;
        para->EnemyParent = zombies;
        para->paraChuteDummyEnemy = dummy;
        para->InsTentiateAble = live;
        para->paraChuete = canopy;
        para->Smoke = smoke;
        para->parachuteTransformSpeed = 5;
    }
};

// After 1.2 seconds the figure has sunk 6 units, from 15 to 9, and is past the roof. It reaches a
// height of 0.8 to 1 after about 2.8 seconds, so the check at 3.2 finds it landed but not yet
// removed.
TEST(GroundDetection, SinksThroughAnythingButTheGroundAndLandsJustAboveIt) {
    ParachuteScene s(15);
    s.rig.seconds(1.2);  // through the roof at 10
    EXPECT_LT(s.chute->transform().position().y, 9.5f);
    EXPECT_FALSE(s.para->oneTime);

    s.rig.seconds(2);
    EXPECT_TRUE(s.para->oneTime);
    EXPECT_FALSE(s.para->enabled());
    float landedAt = s.chute->transform().position().y;
    EXPECT_LT(landedAt, 1.0f);
    EXPECT_GT(landedAt, 0.8f);
    // The live zombie has to change parents before the figure is removed, or it would go with it.
    // The last count confirms that it stays.
    EXPECT_EQ(s.live->parent(), s.zombies);
    EXPECT_TRUE(s.live->activeSelf());
    EXPECT_TRUE(s.smoke->activeSelf());
    EXPECT_FALSE(s.canopy->activeSelf());
    EXPECT_EQ(s.rig.count("Parachuter"), 1);
    s.rig.seconds(1);
    EXPECT_EQ(s.rig.count("Parachuter"), 0);  // removed a second after landing
    EXPECT_EQ(s.rig.count("LiveZombie"), 1);
}

// The ground box remains and only its tag changes, which shows that the tag decides. Four seconds
// at 5 units take the figure from 15 to about -5.
TEST(GroundDetection, WithoutGroundBelowItKeepsSinking) {
    ParachuteScene s(15);
    s.rig.e().find("Ground")->setTag("Untagged");
    s.rig.seconds(4);
    EXPECT_FALSE(s.para->oneTime);
    EXPECT_LT(s.chute->transform().position().y, -4.0f);
}

TEST(GroundDetection, ShotInTheAirReleasesItsLiveZombieWhereItWas) {
    ParachuteScene s(20);
    s.rig.seconds(0.5);
    // Taken in world space before the call, because the parent changes and a local position would
    // not be comparable.
    Vec3 where = s.live->transform().position();
    s.para->parachuteDie();
    EXPECT_EQ(s.live->parent(), s.zombies);
    EXPECT_TRUE(s.live->activeSelf());
    EXPECT_FALSE(s.dummy->activeSelf());
    EXPECT_FALSE(s.canopy->activeSelf());
    s.rig.seconds(1.1);
    EXPECT_EQ(s.rig.count("Parachuter"), 0);
    // Fatal, because the next line reads through the pointer, which would dangle if the zombie had
    // been removed with its parent.
    ASSERT_EQ(s.rig.count("LiveZombie"), 1);
    EXPECT_EQ(s.live->transform().position(), where);
}

TEST(TrainsController, TenSecondsOnFiveOff) {
    ActorRig rig;
    GameObject& a = rig.spawn("TrainA");
    GameObject& b = rig.spawn("TrainB");
    GameObject& holder = rig.spawn("Trains");
    holder.setActive(false);
    auto& trains = holder.add<TrainsController>();
    trains.wait1 = 10;
    trains.wait2 = 5;
    trains.objects = {&a, &b};
    holder.setActive(true);
    // One round lasts wait1 + wait2 = 15 seconds: on until 10, off until 15, on until 25, off
    // until 30. Two rounds are checked, so a cycle that ran only once would fail.
    const struct {
        double at;
        bool on;
    } timeline[] = {{9.9, true},  {10.1, false}, {14.9, false}, {15.1, true},
                    {24.9, true}, {25.1, false}, {29.9, false}, {30.1, true}};
    double now = 0;
    for (auto t : timeline) {
        rig.seconds(t.at - now);
        now = t.at;
        EXPECT_EQ(a.activeSelf(), t.on) << "at " << t.at;
        EXPECT_EQ(b.activeSelf(), t.on) << "at " << t.at;
    }
}

}  // namespace
}  // namespace gs::test
