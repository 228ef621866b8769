#include <gtest/gtest.h>

#include "game/objectives/hostages.h"
#include "platform/ui/slider.h"
#include "tests/game/objectives/actor_rig.h"

namespace gs::test {
namespace {

struct HostageScene {
    ActorRig rig;
    GameObject* player;
    Hostages* hostage;
    NavMeshAgent* agent;
    GameObject* bar;
    Slider* slider;

    HostageScene() {
        player = &rig.spawn("Player");
        player->setTag("Player");
        player->transform().setPosition({0, 0, 50});
        GameObject& h = rig.spawn("Hostage");
        agent = &h.add<NavMeshAgent>();
        agent->stoppingDistance = 1;
        agent->speed = 0;
        hostage = &h.add<Hostages>();
        hostage->RescueRange = 4;
        hostage->FollowRange = 20;
        hostage->WalkDistance = 6;
        bar = &rig.spawn("HealthBar", &h);
        slider = &rig.spawn("Slider", bar).add<Slider>();
        slider->maxValue = 100;
        slider->setValue(100);
        bar->setActive(false);
        hostage->EnemyHealthBar = bar;
        rig.fx.stepFrames(1);
    }
    void playerAt(Vec3 p) {
        player->transform().setPosition(p);
        rig.fx.stepFrames(1);
    }
};

TEST(Hostages, WaitsUntilRescuedThenWalksNearAndRunsFar) {
    HostageScene s;
    // Within following range but never within rescue range: stays as authored.
    s.playerAt({0, 0, 10});
    EXPECT_FALSE(s.hostage->rescue);
    EXPECT_EQ(s.hostage->state, Hostages::State::IDLE);
    EXPECT_FLOAT_EQ(s.agent->speed, 0);

    s.playerAt({0, 0, 3});  // rescued (and far enough from stopping to follow)
    EXPECT_TRUE(s.hostage->rescue);
    EXPECT_EQ(s.hostage->state, Hostages::State::CHASE);
    EXPECT_FLOAT_EQ(s.agent->speed, 1.5f);

    s.playerAt({0, 0, 12});  // rescue is never taken back: runs after the player
    EXPECT_EQ(s.hostage->state, Hostages::State::CHASE);
    EXPECT_FLOAT_EQ(s.agent->speed, 4);
    EXPECT_EQ(s.agent->destination(), Vec3(0, 0, 12));

    s.playerAt({0.5f, 0, 1});  // caught up (within stopping distance + 0.5): stands facing the player
    Vec3 here = s.hostage->transform().position();
    EXPECT_EQ(s.hostage->state, Hostages::State::IDLE);
    EXPECT_FLOAT_EQ(s.agent->speed, 0);
    s.playerAt({here.x + 1, 1, here.z});  // above it: still turns about the vertical only
    Vec3 f = s.hostage->transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-4);
    EXPECT_NEAR(f.y, 0, 1e-4);
}

TEST(Hostages, EachHitKeepsTheBarUpForThreeSecondsMore) {
    HostageScene s;
    s.hostage->GetHit();
    EXPECT_TRUE(s.bar->activeSelf());
    EXPECT_FLOAT_EQ(s.slider->value(), 75);
    s.rig.seconds(1.0);
    s.hostage->GetHit();
    s.rig.seconds(2.2);  // 3.2 s after the first hit: its check finds the second hit's delay
    EXPECT_TRUE(s.bar->activeSelf());
    s.rig.seconds(0.8);  // 3.0 s after the second hit
    EXPECT_TRUE(s.bar->activeSelf());
    s.rig.seconds(0.2);
    EXPECT_FALSE(s.bar->activeSelf());
}

TEST(Hostages, TheFourthHitOfTwentyFiveKillsAndRemovesItThreeSecondsLater) {
    HostageScene s;
    for (int hit = 1; hit <= 3; ++hit) s.hostage->GetHit();
    EXPECT_TRUE(s.hostage->alive);
    s.hostage->GetHit();
    EXPECT_FALSE(s.hostage->alive);
    EXPECT_EQ(s.hostage->health, 0);
    EXPECT_FLOAT_EQ(s.slider->value(), 0);
    s.rig.seconds(2.9);
    EXPECT_EQ(s.rig.count("Hostage"), 1);
    s.rig.seconds(0.2);
    EXPECT_EQ(s.rig.count("Hostage"), 0);
}

}  // namespace
}  // namespace gs::test
