/*
 * Exercises the day controller during play: the countdown and kill counter, the ways to fail,
 * revival, pausing, winning and the bomb stages. Each test builds a rig, usually waits for the
 * briefing to end, then causes one event through the player, the game manager, the level hooks or
 * the controller itself. Many checks come in pairs just before and just after a deadline, so
 * changing a delay in the controller or the rig means adjusting the step lengths here as well.
 */
#include <gtest/gtest.h>

#include "game/level/game_level_hooks.h"
#include "game/state/stored_keys.h"
#include "level_rig.h"
#include "platform/audio/audio_system.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/kit_hooks.h"

using namespace gs;
using namespace gs::test;

TEST(GamePlayLoop, CountdownText) {
    // Seconds are rounded to the nearest whole number, with halves going to the even one: 2.5
    // shows 02, 3.5 shows 04 and 59.5 becomes a full minute. Values just below zero show as zero.
    struct Case {
        float secs;
        const char* text;
    } cases[] = {{520, "08 : 40"}, {59.5f, "01 : 00"}, {2.5f, "00 : 02"},  {3.5f, "00 : 04"},
                 {61, "01 : 01"},  {0.4f, "00 : 00"},  {-0.01f, "00 : 00"}};
    LevelRig rig;
    GamePlay& gp = rig.build();
    for (const Case& c : cases) {
        gp.UpdateTimer(c.secs);
        EXPECT_EQ(rig.textOf(gp.timer), c.text) << c.secs << " s";
    }
}

TEST(GamePlayLoop, CountdownRunsOnGameTimeAndKillCounterShowsProgress) {
    LevelRig rig;
    GamePlay& gp = rig.build();
    rig.playUntilStarted();
    rig.fx.stepSeconds(10);
    // Play starts with 520 seconds, so ten seconds later 510 remain, which is 8 minutes and 30
    // seconds.
    EXPECT_NEAR(gp.totaltime, 510, 0.05);
    EXPECT_EQ(rig.textOf(gp.timer), "08 : 30");
    rig.fx.e().service<LevelHooks>()->enemyKilled();
    rig.fx.stepFrames(1);
    EXPECT_EQ(rig.textOf(gp.TotalZombies), "1 / 3");
    rig.fps->hitPoints = 25;
    rig.fx.stepFrames(1);
    // The slider shows health as a share of 100, so 25 points fill a quarter.
    EXPECT_FLOAT_EQ(gp.HealthSlider->fillAmount(), 0.25f);
}

namespace {

enum class Cause { Death, TimeOut, Mine };

struct FailCase {
    Cause cause;
    const char* log;
    std::size_t panel;
    // A pointer to member lets one table row name the caption in whichever rig the loop has just
    // built.
    Ref<Text> GamePlay::*caption;
};

// Expects play to have started. The flag on `applyDamage` alone separates a mine death from an
// ordinary one.
void failBy(LevelRig& rig, Cause cause) {
    switch (cause) {
        case Cause::Death:
            rig.fps->applyDamage(500, false);  // the kit's player reports its death
            break;
        case Cause::Mine:
            rig.fps->applyDamage(500, true);
            break;
        case Cause::TimeOut:
            rig.gp->totaltime = 0.5f;
            // Runs slightly past the half second left, so the time-out has already happened on
            // return.
            rig.fx.stepSeconds(0.55);
            break;
    }
}

}  // namespace

TEST(GamePlayLoop, ThreeWaysToFailShowTheirCaptionAndCausePanel) {
    // The log texts are compared exactly as the controller writes them, uneven spacing included.
    // Panel numbers follow the spawn order of the cause panels in the rig.
    const FailCase cases[] = {
        {Cause::Death, "health True timeFalsebomb False", 0, &GamePlay::missionFailedText},
        {Cause::TimeOut, "health False timeTruebomb False", 1, &GamePlay::timeOverText},
        {Cause::Mine, "health False timeFalsebomb True", 2, &GamePlay::mineDeathText},
    };
    for (const FailCase& c : cases) {
        LevelRig rig;
        GamePlay& gp = rig.build();
        rig.playUntilStarted();
        failBy(rig, c.cause);
        EXPECT_TRUE(rig.fx.logged(c.log)) << c.log;
        EXPECT_FALSE(gp.timecheck);
        EXPECT_FALSE(rig.shown(gp.GamePlayUiMain));
        EXPECT_FALSE(rig.shown(gp.envSounds));
        // Walks all three captions, so a wrong one showing beside the right one also fails the
        // test.
        for (auto caption : {&GamePlay::missionFailedText, &GamePlay::timeOverText, &GamePlay::mineDeathText})
            EXPECT_EQ(rig.shown(gp.*caption), caption == c.caption) << c.log;
        // These flags are set while the failed dialog is still closed, which works because only
        // the panel's own flag is read.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(rig.causePanel(i).activeSelf(), i == c.panel) << c.log;

        // 4.9 and then 0.2 more seconds fall on either side of the five-second wait.
        rig.fx.stepSeconds(4.9);
        EXPECT_FALSE(rig.shown(gp.LevelFailedDG)) << "the dialog waits levelFailedWait";
        EXPECT_TRUE(rig.shown(rig.level().enemy));
        rig.fx.stepSeconds(0.2);
        EXPECT_TRUE(rig.shown(gp.LevelFailedDG));
        EXPECT_FALSE(rig.shown(rig.level().enemy));
    }
}

TEST(GamePlayLoop, ReviveWindowAndCircleEndTogetherThenTheResultReplacesTheOffer) {
    LevelRig rig;
    GamePlay& gp = rig.build();
    rig.playUntilStarted();
    failBy(rig, Cause::Death);
    // Just past the five-second wait, so the revive window has only begun.
    rig.fx.stepSeconds(5.05);
    ASSERT_TRUE(rig.shown(gp.LevelFailedDG));
    GameObject* result = gp.LevelFailedDG->child(0);
    GameObject* offer = gp.LevelFailedDG->child(1);

    // Half of the six-second window: the circle is half empty and the text reads 2.
    rig.fx.stepSeconds(3);
    EXPECT_EQ(rig.textOf(gp.ReviveText), "2");
    EXPECT_NEAR(gp.CircleOfRevive->fillAmount(), 0.5f, 0.02f);
    // Now about 5.8 seconds into the window, so the offer must still stand; the 0.3 seconds that
    // follow carry it past six.
    rig.fx.stepSeconds(2.8);
    EXPECT_FALSE(gp.fail);
    EXPECT_GT(gp.CircleOfRevive->fillAmount(), 0.0f);
    EXPECT_TRUE(offer->activeSelf());
    EXPECT_FALSE(result->activeSelf());
    rig.fx.stepSeconds(0.3);
    EXPECT_TRUE(gp.fail);
    EXPECT_FLOAT_EQ(gp.CircleOfRevive->fillAmount(), 0.0f);
    EXPECT_FALSE(offer->activeSelf());
    EXPECT_TRUE(result->activeSelf());
}

TEST(GamePlayLoop, ReviveRestartsTheCountdownAtThreeHundredAndResetsTheZombies) {
    LevelRig rig;
    EnemyAgent* zombie = nullptr;
    // The zombie is added beneath level 0's group before the controller wakes, so revival can
    // reach it along with the level.
    GamePlay& gp = rig.build([&](GamePlay& g) {
        GameObject& z = g.gameObject().scene().create("Zombie", g.GPLevels[0].enemy.get());
        zombie = &z.add<EnemyAgent>();
    });
    rig.playUntilStarted();
    zombie->ActiveEnemy();
    // Confirms the zombie is hunting first; without this, the idle state checked after revival
    // would prove nothing.
    ASSERT_TRUE(zombie->hunting());
    failBy(rig, Cause::Mine);
    rig.fx.stepSeconds(5.5);
    ASSERT_TRUE(rig.shown(gp.LevelFailedDG));

    gp.Revive();
    EXPECT_FLOAT_EQ(gp.totaltime, 300);
    // The window returns to its full six seconds, so a second failure gets a complete offer.
    EXPECT_FLOAT_EQ(gp.ReviveTime, 6);
    EXPECT_TRUE(gp.timecheck && gp.gamestarted);
    EXPECT_FALSE(rig.shown(gp.LevelFailedDG));
    EXPECT_TRUE(rig.shown(gp.GamePlayUiMain));
    EXPECT_TRUE(rig.shown(rig.level().enemy));
    EXPECT_FALSE(rig.shown(gp.mineDeathText));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(rig.causePanel(i).activeSelf());
    EXPECT_EQ(zombie->mode(), EnemyAgent::Mode::Idle);
    EXPECT_GT(rig.fps->hitPoints, 1);
    rig.fx.stepSeconds(1);
    EXPECT_EQ(rig.textOf(gp.timer), "04 : 59");
}

TEST(GamePlayLoop, PauseSlowsTheFailWaitAHundredfold) {
    // The coarse 0.1 s frame keeps the 510 simulated seconds below to about 5,100 steps.
    LevelRig rig(0.1f);
    GamePlay& gp = rig.build();
    rig.playUntilStarted();
    gp.Pause();
    EXPECT_FLOAT_EQ(rig.fx.e().clock().timeScale, 0.01f);
    EXPECT_TRUE(rig.shown(gp.PauseDG));
    EXPECT_TRUE(rig.fx.e().service<AudioSystem>()->listenerPaused());
    failBy(rig, Cause::Death);
    // At a time scale of 0.01 the five-second wait takes 500 seconds: 490 is too early, and 20
    // more is enough.
    rig.fx.stepSeconds(490);
    EXPECT_FALSE(rig.shown(gp.LevelFailedDG));
    rig.fx.stepSeconds(20);
    EXPECT_TRUE(rig.shown(gp.LevelFailedDG));

    gp.Resume();
    EXPECT_FLOAT_EQ(rig.fx.e().clock().timeScale, 1.0f);
    EXPECT_FALSE(rig.shown(gp.PauseDG));
    EXPECT_FALSE(rig.fx.e().service<AudioSystem>()->listenerPaused());
}

TEST(GamePlayLoop, WinWaitsWhileABulletCameraShotIsInFlight) {
    LevelRig rig;
    GamePlay& gp = rig.build();
    rig.playUntilStarted();
    GameManager& gm = GameManager::Instance();
    // The flag is raised before the kill count, so no frame sees the level won with the shot
    // already over.
    gm.isBulletFired = true;
    gm.enemiesDied = gm.totalEnemies;
    rig.fx.stepSeconds(2);
    EXPECT_FALSE(gp.LevelCompleteCounter);
    EXPECT_TRUE(gp.timecheck);
    gm.isBulletFired = false;
    // Nothing else changes, so the held-back win must go through on the very next frame.
    rig.fx.stepFrames(1);
    EXPECT_TRUE(gp.LevelCompleteCounter);
    EXPECT_FALSE(gp.timecheck);
    EXPECT_FALSE(rig.shown(gp.GamePlayUiMain));
    EXPECT_TRUE(rig.shown(gp.missionCompletedText));
}

TEST(GamePlayLoop, BombLevelBriefsThePickUpOnceAndCompletesOnlyThroughTheWinTrigger) {
    LevelRig rig;
    GamePlay& gp = rig.build([](GamePlay& g) {
        // Having a pick-up scene is what makes this a bomb level; the controller then briefs the
        // player instead of completing on the last kill.
        g.GPLevels[0].pickBombScene = &g.gameObject().scene().create("PickBomb");
        g.GPLevels[0].pickBombScene->setActive(false);
    });
    rig.playUntilStarted();
    GameManager::Instance().enemiesDied = 3;
    rig.fx.stepFrames(1);
    EXPECT_TRUE(gp.bombPickedCalled);
    EXPECT_TRUE(rig.brief->isLevelendStory);
    EXPECT_TRUE(rig.panel->activeSelf());
    // The level-end briefing runs out and play resumes with the pick-up scene shown.
    rig.fx.stepSeconds(4.2);
    EXPECT_FALSE(rig.panel->activeSelf());
    EXPECT_TRUE(rig.shown(rig.level().pickBombScene));
    // All kills are in and play is running again, yet the level must stay open until the trigger
    // is entered.
    rig.fx.stepSeconds(1);
    EXPECT_FALSE(gp.LevelCompleteCounter);
    rig.fx.e().service<LevelHooks>()->winTriggerEntered();
    rig.fx.stepFrames(1);
    EXPECT_TRUE(gp.LevelCompleteCounter);
}

TEST(GamePlayLoop, HooksCountKillsAndReadTheChosenGunsSilencer) {
    LevelRig rig;
    rig.build();
    auto* hooks = rig.fx.e().service<LevelHooks>();
    ASSERT_NE(dynamic_cast<GameLevelHooks*>(hooks), nullptr);
    hooks->setChosenGun(2);
    EXPECT_EQ(GameManager::Instance().GunNum, 2);
    EXPECT_FALSE(hooks->chosenGunSilenced());
    // Three states are tried: no stored value, 0 and 1. Only 1 counts as silenced.
    rig.store->setInt(keys::gun(2, keys::SilenceActDeAct), 0);
    EXPECT_FALSE(hooks->chosenGunSilenced());
    rig.store->setInt(keys::gun(2, keys::SilenceActDeAct), 1);
    EXPECT_TRUE(hooks->chosenGunSilenced());
    hooks->enemyKilled();
    hooks->enemyKilled();
    EXPECT_EQ(GameManager::Instance().enemiesDied, 2);
    // The first level's target is three, so two kills leave one.
    EXPECT_EQ(hooks->enemiesLeft(), 1);
}

TEST(GamePlayLoop, PlantingBriefingThenTheBlastSceneCompletesWithThePlayerHidden) {
    LevelRig rig;
    GamePlay& gp = rig.build([](GamePlay& g) {
        Scene& s = g.gameObject().scene();
        // No pick-up scene is set, so the controller goes straight to the planting briefing and
        // uses objective 1, the second caption.
        g.GPLevels[0].bombPlantScene = &s.create("PlantBomb");
        g.GPLevels[0].LevelEndBlastScene = &s.create("Blast");
        g.GPLevels[0].bombPlantScene->setActive(false);
        g.GPLevels[0].LevelEndBlastScene->setActive(false);
    });
    rig.playUntilStarted();
    GameManager::Instance().enemiesDied = 3;
    rig.fx.stepFrames(1);
    EXPECT_TRUE(gp.bombPlantCalled);
    EXPECT_FALSE(gp.bombPickedCalled);
    EXPECT_EQ(rig.brief->levelEndObjectiveNumber, 1);
    rig.fx.stepSeconds(4.2);
    EXPECT_TRUE(rig.shown(rig.level().bombPlantScene));
    // The countdown keeps running during planting, so the player can still run out of time.
    EXPECT_TRUE(gp.timecheck);
    EXPECT_FALSE(gp.LevelCompleteCounter) << "a bomb level is not won by kills alone";

    // The medal is already stored when this call returns, while the caption and the hidden HUD are
    // checked after a short wait.
    gp.showLevelEndBombScene();
    EXPECT_TRUE(rig.shown(rig.level().LevelEndBlastScene));
    EXPECT_FALSE(gp.Player->activeSelf());
    EXPECT_TRUE(gp.LevelCompleteCounter);
    EXPECT_EQ(rig.stored(keys::Medals), 1);
    rig.fx.stepSeconds(0.6);
    EXPECT_TRUE(rig.shown(gp.missionCompletedText));
    EXPECT_FALSE(rig.shown(gp.GamePlayUiMain));
}

TEST(GamePlayLoop, TimeOverDialogStopsTheCountdownAndPausesSound) {
    LevelRig rig;
    GamePlay& gp = rig.build();
    rig.playUntilStarted();
    // Called directly with time still left, so the unchanged countdown below comes from the call
    // and not from having reached zero.
    gp.Time_Over();
    EXPECT_TRUE(rig.fx.logged("Time Over"));
    EXPECT_TRUE(rig.shown(gp.TimeOverDG));
    EXPECT_FALSE(gp.timecheck);
    EXPECT_TRUE(rig.fx.e().service<AudioSystem>()->listenerPaused());
    float left = gp.totaltime;
    rig.fx.stepSeconds(1);
    EXPECT_FLOAT_EQ(gp.totaltime, left);
}
