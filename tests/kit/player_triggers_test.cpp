/*
 * Checks what the player does on touching level triggers, and how zoom and the hit marker respond
 * to commands and time. Triggers are told apart by their tag, and the player answers by calling
 * the level hooks, changing the trigger itself and, for bombs, calling an operation on the handler
 * object. Some tests walk the player into the box through physics, while others call
 * onTriggerEnter directly to check the response alone.
 */
#include <gtest/gtest.h>

#include "platform/kit/map_marker.h"
#include "tests/kit/player_fixture.h"

namespace gs::test {
namespace {

// Stands in for the game's bomb handler: reached only through its registered operation.
struct BombPanel : Behaviour {
    // Keeps every offer in order, so a plant followed by a defuse reads {true, false}.
    std::vector<bool> offers;
    void ShowBombPlanting(bool planting) { offers.push_back(planting); }
    static void reflect(Reflect<BombPanel>& r) {
        // The operation must be registered under this exact name, since the player looks it up by
        // string.
        r.operation("ShowBombPlanting", &BombPanel::ShowBombPlanting);
    }
};

// Returns a trigger box in the player's path. With the default z of 2 and a depth of 1 it reaches
// from z 1.5 to 2.5, and its width of 4 leaves no way around for a player walking straight ahead.
BoxCollider& triggerAhead(PlayerFixture& f, const char* tag, float z = 2) {
    auto& t = f.spawn(tag);
    t.setTag(tag);
    t.transform().setPosition({0, 1, z});
    auto& box = t.add<BoxCollider>();
    box.size = {4, 3, 1};
    box.isTrigger = true;
    return box;
}

TEST(FirstPersonPlayer, WinTriggerWinsOnceAndIsSwitchedOff) {
    PlayerFixture f;
    auto& bodyHolder = f.spawn("Body");
    auto& rb = bodyHolder.add<Rigidbody>();
    // Gravity is off so that nothing but the win changes this body while the player walks.
    rb.useGravity = false;
    f.fpp().body = &rb;
    auto& win = triggerAhead(f, "Win");
    // The flag is static and outlives each fixture, so it is reset here; a true left by an earlier
    // win would hide a failure.
    FirstPersonPlayer::levelCompleteReload = false;

    f.input->moveY = 1;
    // One second of walking covers about 4 units, well beyond the trigger's near face at 1.5.
    f.stepSeconds(1.0);
    f.input->moveY = 0;
    EXPECT_EQ(f.hooks->wins, 1);
    EXPECT_FALSE(win.enabled());
    EXPECT_TRUE(FirstPersonPlayer::levelCompleteReload);
    EXPECT_TRUE(rb.isKinematic);
    EXPECT_TRUE(f.rig->thirdPerson);
    EXPECT_TRUE(f.innerCamera->activeSelf());
    EXPECT_EQ(f.input->sniper, std::vector<bool>{false});
    EXPECT_EQ(f.input->scope, std::vector<bool>{false});

    // Entering it again (switched back on by a level script) wins nothing more.
    win.setEnabled(true);
    f.fpp().onTriggerEnter(win);
    EXPECT_EQ(f.hooks->wins, 1);
}

TEST(FirstPersonPlayer, BombTriggersDriveTheObjective) {
    // Registered before the panel is used, because the player reaches it through the registry's
    // operations and not through its type.
    Registry::global().add<BombPanel>("BombPanel");
    PlayerFixture f;
    auto& panel = f.spawn("BombPanel").add<BombPanel>();
    f.fpp().bombHandler = &panel;

    auto& pick = triggerAhead(f, "bombpick");
    auto& marker = pick.gameObject().add<MapMarker>();
    // No frame is stepped in this test, so the three boxes at the same spot cannot fire through
    // physics and each response comes from one direct call.
    f.fpp().onTriggerEnter(pick);
    EXPECT_EQ(f.hooks->bombPicks, 1);
    EXPECT_FALSE(marker.isActive);
    EXPECT_FALSE(pick.gameObject().activeSelf());

    auto& plant = triggerAhead(f, "plant");
    f.fpp().onTriggerEnter(plant);
    EXPECT_FALSE(plant.isTrigger);
    auto& defuse = triggerAhead(f, "diffuse");
    f.fpp().onTriggerEnter(defuse);
    EXPECT_FALSE(defuse.isTrigger);
    // Planting and defusing each stop the countdown once, which makes 2.
    EXPECT_EQ(f.hooks->countdownStops, 2);
    EXPECT_EQ(panel.offers, (std::vector<bool>{true, false}));
}

TEST(FirstPersonPlayer, ZoomCommandTogglesTheScopeWhenTheWeaponZooms) {
    for (bool zoomable : {true, false}) {
        SCOPED_TRACE(zoomable);
        PlayerFixture f;
        f.stepFrames(2);
        // Three frames in all are far short of the fake weapon's 0.3 s ready time.
        f.pressFor(&PlayerCommands::zoomPress);  // refused while the first weapon comes up
        EXPECT_FALSE(f.fpp().zoomed);
        f.stepSeconds(0.5);
        f.weapon(3).zoomable = zoomable;
        f.pressFor(&PlayerCommands::zoomPress);
        EXPECT_EQ(f.fpp().zoomed, zoomable);
        f.pressFor(&PlayerCommands::zoomPress);
        EXPECT_FALSE(f.fpp().zoomed);
        // A weapon without zoom must cause no scope call at all, not even one that switches it
        // off.
        EXPECT_EQ(f.input->sniperScope, zoomable ? (std::vector<bool>{true, false}) : std::vector<bool>{});
        EXPECT_GT(f.aim->updates, 2);  // the aim class runs every frame
    }
}

TEST(FirstPersonPlayer, WeaponSwitchEndsTheZoom) {
    PlayerFixture f;
    f.stepSeconds(0.5);  // the first weapon is up
    f.pressFor(&PlayerCommands::zoomPress);
    ASSERT_TRUE(f.fpp().zoomed);
    f.pressFor(&PlayerCommands::selectNextPress);
    // The extra frame lets the player react if the switch is noticed only after the frame that
    // carried the press.
    f.stepFrames(1);
    EXPECT_FALSE(f.fpp().zoomed);
    EXPECT_EQ(f.input->sniperScope, (std::vector<bool>{true, false}));
}

TEST(FirstPersonPlayer, HitMarkerShowsBrieflyAfterAHit) {
    PlayerFixture f;
    auto& marker = f.spawn("HitMarker");
    // Starts hidden, so the later check can pass only if the hit itself shows the marker.
    marker.setActive(false);
    f.fpp().hitMarker = &marker;
    f.stepFrames(1);
    f.fpp().UpdateHitTime();
    f.stepFrames(1);
    EXPECT_TRUE(marker.activeSelf());
    // The marker must outlast the first frame after the hit but be gone after about a quarter of a
    // second more.
    f.stepSeconds(0.25);
    EXPECT_FALSE(marker.activeSelf());
}

}  // namespace
}  // namespace gs::test
