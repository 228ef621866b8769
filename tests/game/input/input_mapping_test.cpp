/*
 * Drives the player's input component through simulated buttons and axes, and checks both the
 * values it publishes and the on-screen objects it shows or hides. A rig adds stand-alone buttons
 * and one sniper view to the weapon rig; each test then calls build before it steps frames. Timed
 * behaviour is checked by bracketing: one look shortly before a delay ends and one shortly after.
 * Several tests also set flags on the GameManager instance, which the input code reads along with
 * its own fields.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/weapons/weapon_rig.h"

using namespace gs;
using namespace gs::test;

namespace {

// The player of the weapon tests, with the on-screen buttons and the current gun's sniper view.
struct InputRig : WeaponRig {
    GameObject *zoomButton, *button1, *runButton, *scope, *slider, *sniper, *arms;
    // The base rig is constructed first, so weapon and input can already be used here. These
    // objects are wired in before the test calls build.
    InputRig() {
        weapon->bulletsLeft = 30;  // no reload of its own in these tests
        zoomButton = &spawn("ZoomButton");
        input->ZoomButton = zoomButton;
        // Two of the four slots are kept by name: slot 1, which ButtonOff and ButtonOn switch, and
        // slot 3, the run button.
        for (int i = 0; i < 4; ++i) input->ButtonArray.emplace_back(&spawn("Button" + std::to_string(i)));
        button1 = input->ButtonArray[1].get();
        runButton = input->ButtonArray[3].get();
        scope = &spawn("Scope");
        slider = &spawn("Slider");
        sniper = &spawn("Sniper");
        arms = &spawn("Arms");
        // Each list gets a single entry, so a higher gun number such as 3 finds no view to switch.
        input->Scopes = {scope};
        input->Sliders = {slider};
        input->Snipers = {sniper};
        input->Arms = {arms};
    }
    void axis(const char* name, float v) { controls->setAxis(name, v); }
};

}  // namespace

// The length of the stick vector decides, not each axis alone: (0.1, -0.1) is about 0.14 long and
// falls inside 0.2. Beyond the radius the rest is stretched to the full range, so a full push
// still gives 1 in a diagonal direction such as (0.6, -0.8).
TEST(InputMapping, RadialDeadZoneOfTheSticks) {
    EXPECT_EQ(InputControl::radialDeadZone(Vec2(0.2f, 0), 0.2f), Vec2(0, 0)) << "exactly at the radius";
    EXPECT_EQ(InputControl::radialDeadZone(Vec2(0.1f, -0.1f), 0.2f), Vec2(0, 0));
    EXPECT_NEAR(glm::length(InputControl::radialDeadZone(Vec2(1, 0), 0.2f)), 1, 1e-6);
    EXPECT_NEAR(glm::length(InputControl::radialDeadZone(Vec2(0.6f, -0.8f), 0.2f)), 1, 1e-6);
    // Worked through: (0.6 - 0.2) / (1 - 0.2) = 0.5.
    EXPECT_NEAR(InputControl::radialDeadZone(Vec2(0, 0.6f), 0.2f).y, 0.5f, 1e-6);
}

TEST(InputMapping, EdgeCasesOfThePollingPass) {
    struct Case {
        const char* name;
        std::function<void(InputRig&)> run;
    };
    // Each case is a function that receives its own freshly built rig, so held keys and axes
    // cannot leak into the next one.
    const Case cases[] = {
        {"left and right together cancel; forward plus full stick clamps to 1",
         [](InputRig& r) {
             r.hold("Left", true);
             r.hold("Right", true);
             r.hold("Forward", true);
             r.axis("Joystick Move Y", 1);
             r.stepSeconds(0.5);
             EXPECT_EQ(r.input->moveXButton, 0);
             // The key and the full stick each ask for 1; their sum of 2 has to be cut back to 1.
             EXPECT_EQ(r.input->moveY, 1);
         }},
        {"look stick 0.4 gives no look, 0.5 gives 0.0625",
         [](InputRig& r) {
             r.axis("Joystick Look X", 0.4f);
             r.stepSeconds(0.5);
             EXPECT_EQ(r.input->lookInput, Vec2(0, 0));
             r.axis("Joystick Look X", 0.5f);
             r.stepSeconds(0.5);
             // Half deflection gives only 0.0625, so the look response is not simply the stick
             // value.
             EXPECT_NEAR(glm::length(r.input->lookInput), 0.0625f, 1e-4);
         }},
        {"right trigger fires above 0.1 only",
         [](InputRig& r) {
             r.axis("Xbox R Trigger", 0.1f);
             r.stepFrames(2);
             EXPECT_FALSE(r.input->fireHold);
             r.axis("Xbox R Trigger", 0.11f);
             r.stepFrames(2);
             EXPECT_TRUE(r.input->fireHold);
         }},
        {"d-pad press on the first frame of a hold only",
         [](InputRig& r) {
             r.axis("Xbox Dpad X", 1);
             // The press flag is sampled after every single frame, because stepping several at
             // once would miss that it lasts for just one.
             std::vector<bool> presses;
             for (int i = 0; i < 3; ++i) {
                 r.stepFrames(1);
                 presses.push_back(r.input->xboxDpadRightPress);
             }
             EXPECT_EQ(presses, (std::vector<bool>{true, false, false}));
             EXPECT_TRUE(r.input->xboxDpadRightHold);
             // The axis has to return to 0 for a frame before another push can count as a new
             // press.
             r.axis("Xbox Dpad X", 0);
             r.stepFrames(1);
             EXPECT_FALSE(r.input->xboxDpadRightHold);
             r.axis("Xbox Dpad X", 1);
             r.stepFrames(1);
             EXPECT_TRUE(r.input->xboxDpadRightPress) << "a new push is a new press";
         }},
        {"sprint engages after its hold delay",
         [](InputRig& r) {
             r.input->SprintpressDelay = 0.5f;
             r.hold("Sprint", true);
             // 0.4 s is short of the 0.5 s delay, and the further 0.2 s brings the hold to 0.6 s.
             r.stepSeconds(0.4);
             EXPECT_FALSE(r.input->sprintHold);
             r.stepSeconds(0.2);
             EXPECT_TRUE(r.input->sprintHold);
             EXPECT_TRUE(r.input->isSprintPressed);
             r.hold("Sprint", false);
             r.stepFrames(1);
             EXPECT_FALSE(r.input->sprintHold);
             // A zero delay tests the boundary: on the first frame the elapsed time is 0, which is
             // not greater than 0, so sprint starts one frame later.
             r.input->SprintpressDelay = 0;
             r.hold("Sprint", true);
             r.stepFrames(1);
             EXPECT_FALSE(r.input->sprintHold) << "game time must pass the start of the hold";
             r.stepFrames(1);
             EXPECT_TRUE(r.input->sprintHold);
         }},
        {"walking shows the player from behind; standing still brings the zoom button back",
         [](InputRig& r) {
             r.axis("Joystick Move Y", 0.6f);
             r.stepSeconds(0.5);
             EXPECT_TRUE(r.input->toggleCameraHold && r.input->toggleCameraDown);
             EXPECT_FALSE(r.zoomButton->activeSelf());
             r.axis("Joystick Move Y", 0);
             r.stepSeconds(0.5);
             EXPECT_FALSE(r.input->toggleCameraHold || r.input->toggleCameraDown);
             EXPECT_TRUE(r.zoomButton->activeSelf());
         }},
        {"water cancels the zoom and the scope",
         [](InputRig& r) {
             // With the motor disabled, its own updates do not run while inWater is set by hand.
             r.motor->setEnabled(false);
             r.motor->inWater = true;
             r.fpp->zoomed = true;
             r.axis("Joystick Move Y", 1);
             r.stepSeconds(0.3);
             EXPECT_FALSE(r.fpp->zoomed);
             EXPECT_FALSE(r.button1->activeSelf());
             EXPECT_FALSE(r.scope->activeSelf() || r.slider->activeSelf());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputRig rig;
        rig.build(1);
        c.run(rig);
    }
}

// The wait counts from the moment the bullet flag clears, not from the Reload call. Five seconds
// pass with the flag up and the button stays hidden; after it clears, 3.4 s is still too early and
// 3.6 s is enough.
TEST(InputMapping, ReloadDuringBulletTimeKeepsTheZoomButtonHiddenUntilThreeAndAHalfSecondsAfter) {
    InputRig rig;
    rig.build(1);
    GameManager::Instance().isBulletFired = true;
    rig.input->Reload();
    rig.stepSeconds(5);
    EXPECT_FALSE(rig.zoomButton->activeSelf());
    GameManager::Instance().isBulletFired = false;
    rig.stepSeconds(3.4);
    EXPECT_FALSE(rig.zoomButton->activeSelf());
    EXPECT_FALSE(rig.fpp->zoomed);
    rig.stepSeconds(0.2);
    EXPECT_TRUE(rig.zoomButton->activeSelf());
    EXPECT_FALSE(rig.input->reloadPress);
}

TEST(InputMapping, SniperViewFollowsTheCurrentGunAndNeedsALivingPlayer) {
    InputRig rig;
    rig.build(1);
    rig.input->SniperScopeEnable(true);
    EXPECT_TRUE(rig.scope->activeSelf() && rig.slider->activeSelf());
    EXPECT_FALSE(rig.sniper->activeSelf() || rig.arms->activeSelf());
    // The view is on at this point, so a request to switch it off would show if it took effect.
    rig.fpp->hitPoints = 0;
    rig.input->SniperScopeEnable(false);
    EXPECT_TRUE(rig.scope->activeSelf()) << "a dead player's view is left as it is";
    GameManager::Instance().GunNum = 3;  // a gun without an entry: nothing to switch
    rig.input->ScopeEnable(false);
    EXPECT_TRUE(rig.scope->activeSelf());
}

TEST(InputMapping, PostHitRoutineRestoresPlayAfterTheZoomedUiDelay) {
    struct Case {
        const char* name;
        int died, total;
        bool scopeAfter;
    };
    // The kill count picks the outcome: with 1 of 3 dead play goes on and the scope is put away,
    // with 3 of 3 it stays.
    const Case cases[] = {{"zombies left: the scope goes", 1, 3, false},
                          {"the last kill: the sniper view stays", 3, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputRig rig;
        rig.build(1);
        auto& es = rig.spawn("EventSystem");
        // It starts switched off so that finding it active later proves the routine turned it on.
        es.setActive(false);
        rig.input->EventSystem = &es;
        GameManager& gm = GameManager::Instance();
        gm.enemiesDied = c.died;
        gm.totalEnemies = c.total;
        gm.isBulletFired = gm.isTPdisplaying = true;
        rig.fpp->zoomed = true;
        rig.input->BulletHit_PostWork();
        EXPECT_TRUE(es.activeSelf());
        rig.stepSeconds(2.6);
        EXPECT_TRUE(gm.isBulletFired);
        rig.stepSeconds(0.2);
        EXPECT_FALSE(gm.isBulletFired || gm.isTPdisplaying);
        EXPECT_FALSE(rig.fpp->zoomed);
        EXPECT_EQ(rig.scope->activeSelf(), c.scopeAfter);
    }
}

// Sprint starts in the same call as the press, without a frame step. After the release the button
// is still hidden at 0.9 s and back by 1.1 s.
TEST(InputMapping, RunButtonHidesForItsDelayAfterRelease) {
    InputRig rig;
    rig.build(1);
    rig.input->RunButtonDown();
    EXPECT_TRUE(rig.input->sprintHold);
    EXPECT_EQ(rig.input->runVale, 1);
    rig.input->RunButtonUp();
    EXPECT_TRUE(rig.logged("RunButtonDown") && rig.logged("RunButtonUp"));
    EXPECT_FALSE(rig.runButton->activeSelf());
    rig.stepSeconds(0.9);
    EXPECT_FALSE(rig.runButton->activeSelf());
    rig.stepSeconds(0.2);
    EXPECT_TRUE(rig.runButton->activeSelf());
}

TEST(InputMapping, OperationsAreReachableByName) {
    InputRig rig;
    rig.build(1);
    EXPECT_TRUE(callOperation(*rig.input, "Reloading_Click", true));
    EXPECT_TRUE(rig.input->reloadPress);
    EXPECT_TRUE(callOperation(*rig.input, "ButtonOff"));
    EXPECT_FALSE(rig.button1->activeSelf());
    EXPECT_TRUE(callOperation(*rig.input, "ButtonOn"));
    EXPECT_TRUE(rig.button1->activeSelf());
    // These are looked up in the class information but not called, so the check covers their
    // registration and not their effects.
    for (const char* op : {"RunButtonDown", "RunButtonUp", "ScopeEnable", "SniperEnable", "SniperScopeEnable",
                           "Reload", "BulletHit_PostWork"})
        EXPECT_NE(rig.input->classInfo()->findOperation(op), nullptr) << op;
}
