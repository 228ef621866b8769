#include <gtest/gtest.h>

#include "game/objectives/air_drop_controller.h"
#include "game/objectives/bomb_handler.h"
#include "game/objectives/level_check_points.h"
#include "game/objectives/level_controllers.h"
#include "tests/game/objectives/actor_rig.h"

namespace gs::test {
namespace {

// The night campaign's controller as the level actors see it: plugged in through the interface.
struct NightStandIn : Behaviour, NightLevelController {
    bool completing = false;
    float added = 0;
    int hudHidden = 0, completions = 0;
    bool completionStarted() const override { return completing; }
    void addCountdownTime(float seconds) override { added += seconds; }
    void hideHud() override { ++hudHidden; }
    void LevelCompleteWait(int) override { ++completions; }
};

TEST(NightController, LevelActorsReachItWhenTheDayControllerIsAbsent) {
    ActorRig rig;
    GameManager::Instance().nightMode = true;
    GameObject& controller = rig.spawn("NightController");
    auto& night = controller.add<NightStandIn>();
    EXPECT_EQ(nightController(rig.e()), &night);
    EXPECT_EQ(dayController(rig.e()), nullptr);

    // Timer pickups add to its countdown.
    GameObject& player = rig.spawn("Player");
    auto& drops = player.add<AirDropController>();
    EXPECT_EQ(drops.nightMode.get(), &night);
    GameObject& timer = rig.spawn("TimerPickup");
    timer.setTag("Timer");
    drops.onTriggerEnter(timer.add<BoxCollider>());
    EXPECT_FLOAT_EQ(night.added, 60);

    // The bomb panel hides its HUD.
    auto& bomb = rig.spawn("Bomb").add<BombHandler>();
    bomb.ShowBombPlanting(true);
    EXPECT_EQ(night.hudHidden, 1);

    // An objective reached completes the level through it, two seconds later.
    auto& lcp = controller.add<LevelCheckPoints>();
    rig.fx.stepFrames(1);
    lcp.ObjectiveCompleted();
    rig.seconds(2.1);
    EXPECT_EQ(night.completions, 1);
}

TEST(NightController, NoDropsWhenItsCompletionHasBegun) {
    ActorRig rig;
    GameManager::Instance().nightMode = true;
    rig.spawn("NightController").add<NightStandIn>().completing = true;
    GameObject& player = rig.spawn("Player");
    player.add<AirDropController>().pickUpItems.push_back(&rig.spawn("CrateTemplate"));
    rig.seconds(70);
    EXPECT_EQ(rig.count("CrateTemplate"), 1);
}

}  // namespace
}  // namespace gs::test
