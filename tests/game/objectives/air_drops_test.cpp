/*
 * Follows supply crates from the drop to the pickup: the waves that AirDropController spawns
 * around the player, the landing and opening of an AirDrop, and the health or time a pickup gives.
 * DropScene keeps its player inactive, so a test can set up the day controller first and start the
 * waves by activating the player. CrateScene needs no player and instead has a physics world with
 * a floor under one crate. Contacts are made by calling onTriggerEnter directly, and spawned
 * copies are counted by object name.
 */
#include <gtest/gtest.h>

#include "game/objectives/air_drop.h"
#include "game/objectives/air_drop_controller.h"
#include "game/objectives/time_added.h"
#include "platform/kit/first_person_player.h"
#include "tests/game/objectives/actor_rig.h"

namespace gs::test {
namespace {

struct DropScene {
    ActorRig rig;
    GameObject* player;
    FirstPersonPlayer* fpp;
    AirDropController* drops;
    Text* message;

    explicit DropScene(int crates = 3) {
        player = &rig.spawn("Player");
        player->setTag("Player");
        player->transform().setPosition({10, 2, -20});
        fpp = &player->add<FirstPersonPlayer>();
        // Deactivated before the controller is added, so the wave timing starts only when a test
        // activates the player.
        player->setActive(false);
        drops = &player->add<AirDropController>();
        for (int n = 0; n < crates; ++n) drops->pickUpItems.push_back(&rig.spawn("CrateTemplate"));
        GameObject& picked = rig.spawn("Picked");
        message = &rig.spawn("Caption", &picked).add<Text>();
        picked.setActive(false);
        drops->pickedText = &picked;
    }
    // Copies carry the name of their template, so the templates are subtracted: five objects by
    // that name with three templates mean two dropped crates.
    int crates() const { return rig.count("CrateTemplate") - static_cast<int>(drops->pickUpItems.size()); }
    // The tag tells the controller which effect to apply; the object name plays no part in the
    // checks.
    GameObject& pickup(const char* tag) {
        GameObject& p = rig.spawn(std::string(tag) + "Pickup");
        p.setTag(tag);
        p.add<BoxCollider>().isTrigger = true;
        return p;
    }
};

TEST(AirDropController, WavesComeFiveSecondsInAndEveryMinuteAroundThePlayer) {
    DropScene s;
    s.rig.day();
    s.player->setActive(true);
    // A wave drops one crate per template, a second apart: at 5, 6 and 7 seconds, again from 65,
    // and again from 125. The times are absolute, and the loop steps only the difference from the
    // previous row.
    const struct {
        double until;
        int crates;
    } timeline[] = {{4.9, 0}, {5.1, 1}, {6.1, 2}, {7.1, 3}, {64.9, 3}, {65.1, 4}, {67.1, 6}, {125.1, 7}};
    double now = 0;
    for (auto t : timeline) {
        s.rig.seconds(t.until - now);
        now = t.until;
        EXPECT_EQ(s.crates(), t.crates) << "at " << t.until;
    }
    Vec3 p = s.drops->position;
    // The player stands at (10, 2, -20), so x and z may differ from 10 and -20 by up to 30, and
    // the height is 2 + 100 = 102.
    EXPECT_LE(std::abs(p.x - 10), 30);
    EXPECT_LE(std::abs(p.z + 20), 30);
    EXPECT_FLOAT_EQ(p.y, 102);

    // Switched off, the wave in flight still lands its crates; no later wave comes.
    s.drops->setEnabled(false);
    // Seven crates were down at 125.1 seconds, the first of the third wave among them. Its other
    // two make nine, and the wave due at 185 seconds falls inside this wait and must not come.
    s.rig.seconds(120);
    EXPECT_EQ(s.crates(), 9);
}

TEST(AirDropController, NoDropsOnceCompletionHasBegunButLaterCompletionKeepsThem) {
    {
        DropScene s;
        GamePlay& gp = s.rig.day();
        // Set before the player is activated, so the controller finds completion already begun
        // when it starts. The 70 seconds then cover both times at which waves would have come, 5
        // and 65.
        gp.LevelCompleteCounter = true;
        s.player->setActive(true);
        s.rig.seconds(70);
        EXPECT_EQ(s.crates(), 0);
    }
    {
        // With a single template each wave is one crate, so the waves at 5 and 65 seconds give the
        // two expected below.
        DropScene s(1);
        GamePlay& gp = s.rig.day();
        s.player->setActive(true);
        s.rig.seconds(1);
        // One second in, the first wave is still to come, yet the flag no longer stops it: it
        // counts only at the start.
        gp.LevelCompleteCounter = true;
        s.rig.seconds(70);
        EXPECT_EQ(s.crates(), 2);
    }
}

TEST(AirDropController, HealthPickupHealsUpToTheMaximum) {
    DropScene s;
    s.player->setActive(true);
    // 90 + 30 would be 120, so the result of 100 shows the cap; the message names the full 30% all
    // the same.
    s.fpp->hitPoints = 90;
    GameObject& health = s.pickup("Health");
    s.drops->onTriggerEnter(*health.get<BoxCollider>());
    EXPECT_FLOAT_EQ(s.fpp->hitPoints, 100);
    EXPECT_FALSE(health.activeSelf());
    EXPECT_TRUE(s.drops->pickedText->activeSelf());
    EXPECT_EQ(s.message->text(), "30% Health Added");
}

TEST(AirDropController, TimerPickupAddsAMinuteEvenWhileTheCountdownIsStopped) {
    DropScene s;
    GamePlay& gp = s.rig.day();
    s.player->setActive(true);
    gp.timecheck = false;
    gp.totaltime = 100;
    GameObject& timer = s.pickup("Timer");
    s.drops->onTriggerEnter(*timer.get<BoxCollider>());
    EXPECT_FLOAT_EQ(gp.totaltime, 160);
    // No frame is stepped after the pickup, so the text must be refreshed by the pickup itself and
    // not by the stopped countdown.
    EXPECT_EQ(gp.timer->text(), GamePlay::timerText(160));
    EXPECT_EQ(s.message->text(), "60 Seconds Added");
    EXPECT_FALSE(timer.activeSelf());
}

struct CrateScene {
    ActorRig rig;
    GameObject* crate;
    AirDrop* drop;
    GameObject *para, *smoke, *blast;

    explicit CrateScene(float height) {
        rig.physics();
        // A box one unit high centred at -0.5 has its top at 0, so the height given to the crate
        // is measured from the ground.
        boxAt(rig.spawn("Floor"), {0, -0.5f, 0}, {100, 1, 100});
        crate = &rig.spawn("Crate");
        boxAt(*crate, {2, height, 3}, {1, 1, 1}, true);
        // A kinematic body is not moved by gravity, so the crate does not fall under physics
        // during the test.
        crate->add<Rigidbody>().isKinematic = true;
        drop = &crate->add<AirDrop>();
        para = &rig.spawn("Para", crate);
        smoke = &rig.spawn("Smoke", crate);
        smoke->setActive(false);
        blast = &rig.spawn("Blast", crate);
        blast->setActive(false);
        drop->Para = para;
        drop->SmokeParticle = smoke;
        drop->CrackeExplosion = blast;
        drop->timerobject = &rig.spawn("TimerPickup");
        drop->healthObject = &rig.spawn("HealthPickup");
    }
};

TEST(AirDrop, TheParachuteComesOffJustAboveTheGround) {
    // The three heights separate the two distances involved: at 5 the ground is found and near
    // enough to land, at 30 it is found but still too far, and at 80 it is not found at all.
    const struct {
        float height;
        bool hit, landed;
    } cases[] = {{5, true, true}, {30, true, false}, {80, false, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.height);
        CrateScene s(c.height);
        s.rig.fx.stepFrames(1);
        EXPECT_EQ(s.rig.fx.logged("Did Hit"), c.hit);
        EXPECT_EQ(s.para->activeSelf(), !c.landed);
        EXPECT_EQ(s.smoke->activeSelf(), c.landed);
    }
}

TEST(AirDrop, TouchedOrShotItOpensIntoItsPickupOnce) {
    for (bool shot : {false, true}) {
        SCOPED_TRACE(shot ? "shot" : "touched");
        CrateScene s(50);
        // Tying the kind of pickup to the way of opening lets two rounds cover both kinds and both
        // ways.
        s.drop->isTimer = shot;
        GameObject& player = s.rig.spawn("Player");
        player.setTag("Player");
        auto& body = player.add<BoxCollider>();
        if (shot) s.drop->Hit_AirDropItem();
        s.drop->onTriggerEnter(body);  // the same frame: still one pickup
        // The opened crate is removed by the end of this frame, so the counts are taken after it.
        s.rig.fx.stepFrames(1);
        const char* pickup = shot ? "TimerPickup" : "HealthPickup";
        EXPECT_EQ(s.rig.count(pickup), 2);  // the template and one copy
        EXPECT_EQ(s.rig.count(shot ? "HealthPickup" : "TimerPickup"), 1);
        EXPECT_EQ(s.rig.count("Crate"), 0);
        GameObject* blast = s.rig.e().find("Blast");
        ASSERT_NE(blast, nullptr);  // detached, so it outlives the crate
        EXPECT_TRUE(blast->activeSelf());
    }
}

TEST(TimeAdded, ThePlayerGetsAMinuteOnce) {
    ActorRig rig;
    GamePlay& gp = rig.day();
    gp.totaltime = 30;
    GameObject& bonus = rig.spawn("Bonus");
    auto& added = bonus.add<TimeAdded>();
    GameObject& zombie = rig.spawn("Zombie");
    // The zombie has no Player tag, so its contact neither adds time nor uses up the bonus.
    added.onTriggerEnter(zombie.add<BoxCollider>());
    EXPECT_FLOAT_EQ(gp.totaltime, 30);
    GameObject& player = rig.spawn("Player");
    player.setTag("Player");
    auto& box = player.add<BoxCollider>();
    added.onTriggerEnter(box);
    // The second contact comes before the bonus object is gone, so it must be ignored: 30 + 60 =
    // 90, not 150.
    added.onTriggerEnter(box);
    EXPECT_FLOAT_EQ(gp.totaltime, 90);
    rig.fx.stepFrames(1);
    EXPECT_EQ(rig.count("Bonus"), 0);
}

}  // namespace
}  // namespace gs::test
