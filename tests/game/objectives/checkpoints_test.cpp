/*
 * Covers reaching objectives: waypoints that lead the player with an arrow, the objective text
 * with its delayed level completion, and triggers that raise events or arm a climb collider. The
 * waypoint test moves a kinematic player through physics steps, while the trigger test calls the
 * callbacks directly. The level comes from the stored SelectedLevel, which is therefore written
 * before the components that depend on it are added.
 */
#include <gtest/gtest.h>

#include "game/objectives/check_points.h"
#include "game/objectives/check_pt_events.h"
#include "game/objectives/edge_climb_trigger_activate.h"
#include "game/objectives/level_check_points.h"
#include "tests/game/objectives/actor_rig.h"

namespace gs::test {
namespace {

struct Counter : Behaviour {
    int hits = 0;
    void Hit() { ++hits; }
    static void reflect(Reflect<Counter>& r) { r.operation("Hit", &Counter::Hit); }
};

// Yaw of the arrow toward a point, seen from the arrow's own height.
float yawTo(const GameObject& arrow, Vec3 p) {
    Vec3 d = p - arrow.transform().position();
    // Measured from +z toward +x, with height left out: from {0, 1, 0} to {5, 3, 10} it is
    // atan2(5, 10), about 26.6 degrees.
    return glm::degrees(std::atan2(d.x, d.z));
}
// Uses the same axis order as yawTo, so the two angles can be compared directly.
float yawOf(const GameObject& arrow) {
    Vec3 f = arrow.transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(CheckPoints, TheArrowLeadsThroughTheWaypointsInOrder) {
    ActorRig rig;
    rig.physics();
    rig.store->setInt(keys::SelectedLevel, 1);
    const Vec3 spots[] = {{5, 3, 10}, {-5, 0, 20}, {5, 0, 30}, {0, 0, 40}};
    GameObject& other = rig.spawn("Level0Waypoints");
    GameObject& parent = rig.spawn("Level1Waypoints");
    // Starts inactive so the test can see the chain switch on the group for stored level 1, which
    // is index 1 in WayPoints.
    parent.setActive(false);
    std::vector<GameObject*> points;
    for (int n = 0; n < 4; ++n) {
        GameObject& w = rig.spawn("W" + std::to_string(n + 1), &parent);
        w.setTag("waypoint");
        // Just the first volume starts enabled; the chain has to enable the next one when its
        // predecessor is reached.
        boxAt(w, spots[n], {2, 2, 2}, true).setEnabled(n == 0);
        points.push_back(&w);
    }
    GameObject& arrow = rig.spawn("Arrow");
    arrow.transform().setPosition({0, 1, 0});

    GameObject& player = rig.spawn("Player");
    player.setTag("Player");
    boxAt(player, {0, 0, -20}, {1, 2, 1});
    player.add<Rigidbody>().isKinematic = true;
    auto& chain = player.add<CheckPoints>();
    chain.WayPoints = {&other, &parent};
    chain.Arrow = &arrow;
    rig.fx.stepFrames(2);

    EXPECT_TRUE(parent.activeSelf());
    EXPECT_EQ(chain.length, 4);
    // Index 0 is the group's parent, so the list is one longer than the four waypoints counted in
    // length.
    ASSERT_EQ(chain.tempWay.size(), 5u);
    EXPECT_EQ(chain.tempWay[0].get(), &parent);
    EXPECT_NEAR(yawOf(arrow), yawTo(arrow, spots[0]), 0.01f);
    // The first waypoint lies 2 units above the arrow, which must still stay level.
    EXPECT_NEAR(arrow.transform().forward().y, 0, 1e-4);

    // A volume never switched on reports nothing.
    player.transform().setPosition(spots[2]);
    rig.fx.stepFrames(3);
    EXPECT_EQ(chain.currentWayPoint, 0);
    EXPECT_EQ(rig.count("W3"), 1);

    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        player.transform().setPosition(spots[n]);
        rig.fx.stepFrames(3);
        EXPECT_EQ(chain.currentWayPoint, n + 1);
        EXPECT_EQ(rig.count("W" + std::to_string(n + 1)), 0);
        // A reached waypoint is gone from the scene, so points[n] must not be read after the step,
        // while the next one is still alive. The fourth has no successor to check.
        if (n < 3) {
            EXPECT_TRUE(points[n + 1]->get<BoxCollider>()->enabled());
            EXPECT_NEAR(yawOf(arrow), yawTo(arrow, spots[n + 1]), 0.01f);
        }
    }
    float last = yawOf(arrow);
    player.transform().setPosition({0, 0, -20});
    rig.fx.stepFrames(3);
    EXPECT_FLOAT_EQ(yawOf(arrow), last);  // past the last waypoint the arrow rests
}

TEST(LevelCheckPoints, EachLevelNamesItsObjective) {
    const struct {
        int level;
        const char* text;
    } cases[] = {{0, "Bar Found"},          {1, "Bar Attendant Found"},     {2, "Key Found"},
                 {3, "All Zombies Killed"}, {4, "All Zombies Killed"},      {5, "Map Found"},
                 {6, "Key Found"},          {11, "Top Entrance Key Found"}, {7, "As authored"},
                 {9, "As authored"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.level);
        ActorRig rig;
        // The stored day level decides, also in the night campaign.
        GameManager::Instance().nightMode = true;
        // 5 would select "Map Found", so the rows for other levels fail if the night key is read
        // instead.
        rig.store->setInt(keys::SelectedLevelNM, 5);
        rig.store->setInt(keys::SelectedLevel, c.level);
        GameObject& holder = rig.spawn("Checkpoints");
        auto& lcp = holder.add<LevelCheckPoints>();
        lcp.Objective = &rig.spawn("Objective").add<Text>();
        // Levels 7 and 9 have no text of their own, so this one has to survive the call.
        lcp.Objective->setText("As authored");
        lcp.ObjectiveComplete = &rig.spawn("Complete");
        lcp.ObjectiveComplete->setActive(false);
        rig.fx.stepFrames(1);
        lcp.ObjectiveCompleted();
        EXPECT_EQ(lcp.Objective->text(), c.text);
        EXPECT_TRUE(lcp.ObjectiveComplete->activeSelf());
    }
}

TEST(LevelCheckPoints, CompletesTheLevelTwoSecondsLaterOnceOnly) {
    ActorRig rig;
    rig.store->setInt(keys::SelectedLevel, 3);
    GamePlay& gp = rig.day();
    auto& lcp = gp.gameObject().add<LevelCheckPoints>();
    lcp.Objective = &rig.spawn("Objective").add<Text>();
    lcp.ObjectiveComplete = &rig.spawn("Complete");
    rig.fx.stepFrames(1);
    GameManager::Instance().enemiesDied = 2;  // far from the 7 kills of level 3

    lcp.ObjectiveCompleted();
    EXPECT_EQ(lcp.Objective->text(), "All Zombies Killed");
    // 1.9 seconds is short of the two-second delay; 0.2 more makes 2.1, by which time the
    // completion has run.
    rig.seconds(1.9);
    EXPECT_FALSE(gp.LevelCompleteCounter);
    rig.seconds(0.2);
    EXPECT_TRUE(gp.LevelCompleteCounter);
    EXPECT_EQ(rig.store->getInt(keys::Medals), 1);

    // Hidden so that the second call can be seen to show it again. The 2.5 seconds that follow
    // outlast another delay, so a second medal would have been paid by then.
    lcp.ObjectiveComplete->setActive(false);
    lcp.ObjectiveCompleted();
    EXPECT_TRUE(lcp.ObjectiveComplete->activeSelf());
    rig.seconds(2.5);
    EXPECT_EQ(rig.store->getInt(keys::Medals), 1);  // the controller's guard holds
}

TEST(CheckpointTriggers, PlayerEventsAndTheClimbTrigger) {
    ActorRig rig;
    Registry::global().add<Counter>("CheckpointTestCounter");
    auto& counter = rig.spawn("Counter").add<Counter>();
    auto& events = rig.spawn("Volume").add<CheckPtEvents>();
    events.checkPtEvent.calls.push_back({&counter, {}, "Hit", {}});
    GameObject& zombie = rig.spawn("Zombie");
    auto& zombieBox = zombie.add<BoxCollider>();
    GameObject& player = rig.spawn("Player");
    player.setTag("Player");
    auto& playerBox = player.add<BoxCollider>();
    // Called by hand, with no physics step: the untagged zombie must not raise the event, the
    // tagged player must.
    events.onTriggerEnter(zombieBox);
    EXPECT_EQ(counter.hits, 0);
    events.onTriggerEnter(playerBox);
    EXPECT_EQ(counter.hits, 1);

    auto& top = rig.spawn("Top").add<BoxCollider>();
    top.setEnabled(false);
    auto& edge = rig.spawn("Edge").add<EdgeClimbTriggerActivate>();
    edge.triggerToActivate = &top;
    edge.onTriggerEnter(zombieBox);  // anything arms it
    EXPECT_TRUE(top.enabled());
}

}  // namespace
}  // namespace gs::test
