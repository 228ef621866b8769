/*
 * Plays bomb planting and defusing against simulated time and checks the progress bar, panel,
 * flags and completion events. BombScene wires a handler to a panel, a bar and two hit counters;
 * the tests then drive it by its own calls, by a player walking into a tagged spot, or by calling
 * trigger callbacks by hand. Planting and defusing share one seconds counter, so a defuse starts
 * where the plant ended.
 */
#include <gtest/gtest.h>

#include "game/objectives/bomb_handler.h"
#include "game/objectives/bomb_planting.h"
#include "game/objectives/on_pick_bomb.h"
#include "platform/kit/first_person_player.h"
#include "platform/ui/image.h"
#include "tests/game/objectives/actor_rig.h"

namespace gs::test {
namespace {

// Counts the calls an event list makes to it.
struct Counter : Behaviour {
    int hits = 0;
    void Hit() { ++hits; }
    // Event entries name their operation by text, so the "Hit" strings in the scenes must match
    // this binding.
    static void reflect(Reflect<Counter>& r) { r.operation("Hit", &Counter::Hit); }
};

// Two separate counters show which of the two event lists fired. The constructor steps no frames,
// so a test can still change flags or the active state before the handler runs.
struct BombScene {
    ActorRig rig;
    GameObject* holder;
    BombHandler* handler;
    Image* bar;
    GameObject* panel;
    Counter* planted;
    Counter* defused;

    explicit BombScene(bool activeFromStart, float plantTime = 5, float defuseTime = 5) {
        Registry::global().add<Counter>("ObjectivesTestCounter");
        GameObject& events = rig.spawn("Events");
        planted = &events.add<Counter>();
        defused = &rig.spawn("Events2").add<Counter>();
        holder = &rig.spawn("Bomb");
        // Set before the handler is added: true gives a bomb that plants unasked, false one that
        // stays idle until the test activates it.
        holder->setActive(activeFromStart);
        handler = &holder->add<BombHandler>();
        handler->bombPlantingTime = plantTime;
        handler->bombDiffuseTime = defuseTime;
        panel = &rig.spawn("BombPanel");
        panel->setActive(false);
        bar = &rig.spawn("Bar", panel).add<Image>();
        bar->setFillAmount(0);
        handler->bombPanel = panel;
        handler->bombSlider = bar;
        handler->onPlantComplete.calls.push_back({planted, {}, "Hit", {}});
        handler->onDiffuseComplete.calls.push_back({defused, {}, "Hit", {}});
    }
};

TEST(BombHandler, AHandlerActiveFromTheStartPlantsByItself) {
    BombScene s(true, 5);
    // 4.9 of 5 seconds puts the bar at 0.98; the further 0.2 brings the total to 5.1, just past
    // completion.
    s.rig.seconds(4.9);
    EXPECT_EQ(s.planted->hits, 0);
    EXPECT_NEAR(s.bar->fillAmount(), 4.9f / 5, 0.01f);
    s.rig.seconds(0.2);
    EXPECT_EQ(s.planted->hits, 1);
    EXPECT_TRUE(s.handler->bombPlanted);
    EXPECT_FALSE(s.handler->bombPlantimg);
    s.rig.seconds(1);
    EXPECT_EQ(s.planted->hits, 1);  // raised once
}

TEST(BombHandler, TheBarIsFullExactlyWhenTheActionCompletes) {
    const struct { float plant, defuse; } cases[] = {{5, 5}, {3, 8}, {2.5f, 4}};
    for (auto c : cases) {
        SCOPED_TRACE(c.plant);
        BombScene s(false, c.plant, c.defuse);
        // An active handler plants unasked while this flag is set, so it is cleared before
        // activation; otherwise time would count before BombButtonCall.
        s.handler->bombPlantimg = false;
        s.holder->setActive(true);
        s.handler->ShowBombPlanting(true);
        EXPECT_TRUE(s.panel->activeSelf());
        s.handler->BombButtonCall(true);
        // Until the frame it completes the bar is short of full; then the panel goes.
        while (!s.handler->bombPlanted) {
            EXPECT_LT(s.bar->fillAmount(), 1.0f);
            EXPECT_TRUE(s.panel->activeSelf());
            s.rig.fx.stepFrames(1);
        }
        EXPECT_FLOAT_EQ(s.bar->fillAmount(), 1.0f);
        EXPECT_FALSE(s.panel->activeSelf());
        EXPECT_EQ(s.planted->hits, 1);
        // A frame is worth 0.02 s here, so the counter may pass the plant time by about one frame.
        EXPECT_NEAR(s.handler->bumbtimeCounter, c.plant, 0.021f);

        // Defusing afterwards carries the planting's seconds on.
        float carried = s.handler->bumbtimeCounter;
        s.handler->BombButtonCall(false);
        s.rig.fx.stepFrames(1);
        EXPECT_NEAR(s.handler->bumbtimeCounter, carried + 0.02f, 1e-4f);
        // With 3 and 8 seconds the bar goes on from 3.02 / 8, about 0.38, and 5 more seconds
        // finish the defuse. With 5 and 5 the carried time already covers it, so the single frame
        // above completes the defuse and this block is skipped.
        if (carried + 0.02f < c.defuse) {
            EXPECT_NEAR(s.bar->fillAmount(), (carried + 0.02f) / c.defuse, 1e-4f);
            s.rig.seconds(c.defuse - carried);
        }
        EXPECT_EQ(s.defused->hits, 1);
        EXPECT_TRUE(s.handler->bombDiffused);
    }
}

TEST(BombHandler, OfferingTheActionHidesTheHudAndShowsItsCaption) {
    BombScene s(false);
    GamePlay& gp = s.rig.day();
    s.handler->plantingText = &s.rig.spawn("Planting");
    s.handler->diffusingText = &s.rig.spawn("Defusing");
    s.handler->plantingText->setActive(false);
    s.handler->diffusingText->setActive(false);
    // False selects the defusing caption; both captions start hidden, so the call alone decides
    // which one shows.
    s.handler->ShowBombPlanting(false);
    EXPECT_FALSE(gp.GamePlayUiMain->activeSelf());
    EXPECT_TRUE(s.handler->diffusingText->activeSelf());
    EXPECT_FALSE(s.handler->plantingText->activeSelf());
    EXPECT_TRUE(s.panel->activeSelf());
}

TEST(BombHandler, WalkingIntoThePlantingSpotTwiceOffersTheActionOnce) {
    BombScene s(false);
    s.rig.physics();
    s.handler->bombPlantimg = false;
    s.holder->setActive(true);
    GameObject& spot = s.rig.spawn("PlantSpot");
    spot.setTag("plant");
    auto& volume = boxAt(spot, {0, 1, 5}, {2, 2, 2}, true);
    GameObject& player = s.rig.spawn("Player");
    player.setTag("Player");
    boxAt(player, {0, 1, -5}, {1, 2, 1});
    player.add<Rigidbody>().isKinematic = true;
    player.add<FirstPersonPlayer>().bombHandler = s.handler;
    s.rig.fx.stepFrames(2);

    player.transform().setPosition({0, 1, 5});
    s.rig.fx.stepFrames(2);
    EXPECT_TRUE(s.panel->activeSelf());
    EXPECT_FALSE(volume.isTrigger);  // the spot turned solid

    // Hidden by hand so that a second offer would show as the panel coming back. The spot is solid
    // by now and raises no trigger entry, which keeps the second visit quiet.
    s.panel->setActive(false);
    player.transform().setPosition({0, 1, -5});
    s.rig.fx.stepFrames(2);
    player.transform().setPosition({0, 1, 5});
    s.rig.fx.stepFrames(2);
    EXPECT_FALSE(s.panel->activeSelf());
}

TEST(BombTriggers, OnlyThePlayerPlantsOrPicksUp) {
    BombScene s(false);
    GameObject& plantSpot = s.rig.spawn("PlantSpot");
    auto& planting = plantSpot.add<BombPlanting>();
    planting._plantingScene = &s.rig.spawn("PlantingScene");
    planting._plantingScene->setActive(false);
    auto& pick = s.rig.spawn("Bomb").add<OnPickBomb>();
    // The planting counter is borrowed for the pickup. The scene's own bomb is inactive and no
    // frame is stepped, so a hit here comes from the pickup.
    pick.OnPicking.calls.push_back({s.planted, {}, "Hit", {}});

    GameObject& zombie = s.rig.spawn("Zombie");
    auto& zombieBox = zombie.add<BoxCollider>();
    planting.onTriggerEnter(zombieBox);
    pick.onTriggerEnter(zombieBox);
    EXPECT_FALSE(planting._plantingScene->activeSelf());
    EXPECT_EQ(s.planted->hits, 0);
    EXPECT_TRUE(s.rig.fx.log().empty());

    GameObject& player = s.rig.spawn("Player");
    player.setTag("Player");
    auto& playerBox = player.add<BoxCollider>();
    planting.onTriggerEnter(playerBox);
    pick.onTriggerEnter(playerBox);
    EXPECT_TRUE(planting._plantingScene->activeSelf());
    EXPECT_EQ(s.planted->hits, 1);
    EXPECT_TRUE(s.rig.fx.logged("Player Has Started Planting  !"));
    EXPECT_TRUE(s.rig.fx.logged("Player Has Picked The Bomb !"));
}

}  // namespace
}  // namespace gs::test
