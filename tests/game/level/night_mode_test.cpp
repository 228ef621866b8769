/*
 * Covers what sets the night controller apart from the day one: its own level keys, kill targets
 * and time limit, rain, adverts, unlocking, revival and the bomb mission. Most tests seed the
 * night keys, build a rig, let the briefing finish and then set the kill counter to its target
 * instead of fighting zombies. From there they step until a dialog or scene appears and compare
 * the controller's state with what was stored. Day keys are seeded in places to show that night
 * play neither reads nor changes them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/state/stored_keys.h"
#include "platform/kit/kit_hooks.h"
#include "tests/game/ads/ads_fixture.h"
#include "tests/game/level/level_rig.h"

using namespace gs;
using namespace gs::test;

namespace {

// Compares whole lines, so a fragment of a message does not match.
bool logged(const EngineFixture& fx, const std::string& line) {
    return std::find(fx.log().begin(), fx.log().end(), line) != fx.log().end();
}

// A night rig with an advert manager over recording advert SDKs, so interstitial requests show.
struct NightAdsRig : NightRig {
    NightAdsRig() {
        Engine& e = fx.e();
        auto engine = std::make_unique<FakeEngineAds>();
        // The raw pointer is taken before ownership moves to the engine, so that tests can still
        // count the recorded calls.
        engineAds = engine.get();
        e.install<EngineAds>(std::move(engine));
        e.install<MediationSdk>(std::make_unique<FakeMediation>());
        e.install<DeviceServices>(std::make_unique<HeadlessDeviceServices>(e));
        // Created dormant and activated only after the component is added and the three services
        // are installed, so the manager finds them when it wakes.
        GameObject& o = fx.scene().createDormant("AdsManager");
        ads = &o.add<AdsManager>();
        e.activateCreated(o);
        ads->isEngineAdsLoaded = true;
    }
    int interstitials() const { return engineAds->count("show Android_Interstitial"); }

    FakeEngineAds* engineAds = nullptr;
    AdsManager* ads = nullptr;
};

// Play started, then every zombie of the level counted as killed.
void killAll(NightRig& rig) {
    // The target in `totalEnemies` is set by the controller during `build()`, so a rig must be
    // built first. The controller notices the raised count on a following frame.
    rig.playUntilStarted();
    GameManager::Instance().enemiesDied = GameManager::Instance().totalEnemies;
}

// Stops without complaint at the limit, so callers check the awaited condition again afterwards.
void stepUntil(NightRig& rig, const std::function<bool()>& done, double limit = 30) {
    for (double t = 0; t < limit && !done(); t += rig.fx.frameTime()) rig.fx.stepFrames(1);
}

}  // namespace

TEST(NightSetUp, NightTableGivesKillTargetsIn480SecondsFromTheNightKey) {
    struct Case {
        int level, enemies;
    } cases[] = {{0, 6}, {1, 7}, {2, 8}, {3, 10}, {4, 10}, {5, 12}, {6, 13}, {7, 14}, {8, 16}, {9, 12}};
    for (const Case& c : cases) {
        // A new rig for each row, because the level is taken from the store when the controller
        // wakes.
        NightRig rig;
        rig.store->setInt(keys::SelectedLevel, 5);  // the day's key must not count at night
        rig.store->setInt(keys::SelectedLevelNM, c.level);
        auto& gp = rig.build();
        EXPECT_EQ(gp.SelectedLevels, c.level);
        EXPECT_EQ(GameManager::Instance().totalEnemies, c.enemies) << "level " << c.level;
        EXPECT_FLOAT_EQ(gp.totaltime, 480) << "level " << c.level;
        // The level is set up at once, not 0.3 s later as in the day.
        EXPECT_TRUE(rig.level().level->activeSelf());
        EXPECT_FALSE(rig.level().enemy->activeSelf());
        EXPECT_TRUE(rig.panel->activeSelf());
        EXPECT_EQ(GamePlayNightMode::instance.get(), &gp);
        EXPECT_EQ(GamePlay::instance.get(), nullptr) << "no day controller in a night scene";
    }
    NightRig beyond;
    // Index 10 lies past the ten records, 0 to 9, so `level()` must not be used on this rig.
    beyond.store->setInt(keys::SelectedLevelNM, 10);
    EXPECT_FLOAT_EQ(beyond.build().totaltime, 100) << "an unlisted level keeps the defaults";
}

// The stored level is 1 and the switch says 4; the controller, the game manager and the store must
// all end on 4.
TEST(NightSetUp, TestLevelSwitchOverwritesTheStoredNightLevel) {
    NightRig rig;
    rig.store->setInt(keys::SelectedLevelNM, 1);
    auto& gp = rig.build([](GamePlayNightMode& c) {
        c.useLevelNumber = true;
        c.levelNumber = 4;
    });
    EXPECT_EQ(gp.SelectedLevels, 4);
    EXPECT_EQ(GameManager::Instance().CurrentLevelNumber, 4);
    EXPECT_EQ(rig.stored(keys::SelectedLevelNM), 4);
}

TEST(NightSetUp, RainShowsAndItsLoopPlaysBeforeTheFirstFrame) {
    NightRig rig;
    auto rain = std::make_shared<AudioClip>();
    rain->name = "rain";
    rain->samples.assign(22050, 0.1f);
    auto& gp = rig.build([&](GamePlayNightMode& c) { c.rainSound = rain; });
    // Still hidden straight after waking; the first frame turns the rain on.
    EXPECT_FALSE(gp.rainEffects->activeSelf());
    rig.fx.stepFrames(1);
    EXPECT_TRUE(gp.rainEffects->activeSelf());
    EXPECT_EQ(rig.rainLoop->clip, rain);
    EXPECT_TRUE(rig.rainLoop->isPlaying());
    // The briefing's typed text becomes the pause dialog's mission text once play starts.
    rig.playUntilStarted();
    EXPECT_EQ(rig.textOf(gp.PauseStory), rig.brief->msg);
    EXPECT_FALSE(rig.brief->msg.empty());
}

TEST(NightAdverts, PauseAndNextLevelAskForAnInterstitialButCompletionDoesNot) {
    NightAdsRig rig;
    auto& gp = rig.build();
    killAll(rig);
    stepUntil(rig, [&] { return gp.LevelCompleteDG->activeSelf(); });
    ASSERT_TRUE(gp.LevelCompleteDG->activeSelf());
    // Gives a delayed request time to arrive before the count is checked for zero.
    rig.fx.stepSeconds(1);
    EXPECT_EQ(rig.interstitials(), 0) << "completing a night level asks for no interstitial";
    EXPECT_FALSE(gp.levelcompleted);

    // From here the count rises by one per call: pause gives 1, the restart-or-fail request 2 and
    // the next level 3.
    gp.Pause();
    EXPECT_EQ(rig.interstitials(), 1);
    EXPECT_TRUE(logged(rig.fx, "Game Paused"));
    EXPECT_FLOAT_EQ(rig.fx.e().clock().timeScale, 0.01f);
    EXPECT_TRUE(gp.PauseDG->activeSelf());

    gp.AuxAdsShowRestartFail();
    EXPECT_EQ(rig.interstitials(), 2);
    gp.Next_Level();
    EXPECT_EQ(rig.interstitials(), 3);
    // Level 0 was played, so moving on stores level 1 under the night key.
    EXPECT_EQ(rig.stored(keys::SelectedLevelNM), 1);
    EXPECT_EQ(GameManager::Instance().CurrentLevelNumber, 1);
}

// Only finishing the highest unlocked level raises the key: 3 played at 3 gives 4, while 1 played
// at 4 leaves 4. At 8 the key stays put and the game-complete dialog opens instead.
TEST(NightCompletion, UnlocksTheNightKeyUpToEightAndAddsNoMedal) {
    struct Case {
        int unlocked, selected, unlockedAfter;
        bool campaignComplete;
    } cases[] = {{0, 0, 1, false}, {3, 3, 4, false}, {4, 1, 4, false}, {7, 7, 8, false}, {8, 8, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("unlocked " + std::to_string(c.unlocked) + ", playing " + std::to_string(c.selected));
        NightRig rig;
        rig.store->setInt(keys::UnlockedLevelNM, c.unlocked);
        rig.store->setInt(keys::SelectedLevelNM, c.selected);
        rig.store->setInt(keys::UnlockedLevel, 2);
        // No headshots are stored, so the cash expected below is the level reward alone.
        rig.store->setInt(keys::HeadShots, 0);
        auto& gp = rig.build();
        // Set after the controller has woken, which works because the reward is paid on
        // completion.
        rig.level().Rewards = 1200;
        killAll(rig);
        stepUntil(rig, [&] { return gp.LevelCompleteDG->activeSelf(); });
        ASSERT_TRUE(gp.LevelCompleteDG->activeSelf());
        // The dialog is already open here; the single "Level Completed" line counted below shows
        // that the second call did not run the completion again.
        gp.LevelCompleteWait(0);  // a repeat changes nothing
        rig.fx.stepSeconds(3);
        EXPECT_EQ(rig.stored(keys::UnlockedLevelNM), c.unlockedAfter);
        EXPECT_EQ(gp.GameCompleteDG->activeSelf(), c.campaignComplete);
        EXPECT_EQ(rig.stored(keys::UnlockedLevel), 2) << "the day's progress is untouched";
        EXPECT_EQ(rig.stored(keys::Medals), 0);
        EXPECT_EQ(rig.stored(keys::Cash), 1200);
        EXPECT_FALSE(rig.hud->activeSelf());
        EXPECT_EQ(std::count(rig.fx.log().begin(), rig.fx.log().end(), "Level Completed"), 1);
        EXPECT_FALSE(logged(rig.fx, "Is Level Completing ___________ !"));
    }
}

TEST(NightPlayLoop, ReviveAfterATimeOutRestartsTheCountdownAt300) {
    NightRig rig;
    auto& gp = rig.build();
    rig.playUntilStarted();
    // Leaves three frames of time, so the 0.2 s step runs the countdown out.
    gp.totaltime = 0.05f;
    rig.fx.stepSeconds(0.2);
    EXPECT_FALSE(gp.timecheck);
    EXPECT_TRUE(rig.shown(gp.timeOverText));
    EXPECT_TRUE(gp.envSounds->activeSelf()) << "at night the ambience stops with the dialog";
    // Together with the earlier step this passes the wait of about five seconds before the failed
    // dialog.
    rig.fx.stepSeconds(5.1);
    ASSERT_TRUE(gp.LevelFailedDG->activeSelf());
    EXPECT_FALSE(gp.envSounds->activeSelf());
    EXPECT_FALSE(rig.level().enemy->activeSelf());

    gp.Revive();
    // Revival grants a fixed 300 seconds, not the level's original 480.
    EXPECT_FLOAT_EQ(gp.totaltime, 300);
    EXPECT_TRUE(gp.timecheck);
    EXPECT_TRUE(gp.gamestarted);
    EXPECT_FALSE(gp.LevelFailedDG->activeSelf());
    EXPECT_TRUE(rig.level().enemy->activeSelf());
    EXPECT_TRUE(logged(rig.fx, "Revived"));
    rig.fx.stepSeconds(1);
    EXPECT_NEAR(gp.totaltime, 299, 0.05f);
    // One second after revival 299 seconds remain: four minutes are 240, which leaves 59.
    EXPECT_EQ(rig.textOf(gp.timer), "04 : 59");
}

TEST(NightPlayLoop, BombMissionEndsWithThePlantingSceneHiddenAndTheBlastShown) {
    NightRig rig;
    rig.store->setInt(keys::SelectedLevelNM, 2);
    GameObject *pick = nullptr, *plant = nullptr, *blast = nullptr;
    // The scenes are attached before the controller wakes, and the outer pointers keep them within
    // reach after `build()` returns.
    auto& gp = rig.build([&](GamePlayNightMode& c) {
        LevelsDetaile& l = c.GPLevels[2];
        l.pickBombScene = pick = rig.dialog("PickBomb");
        l.bombPlantScene = plant = rig.dialog("PlantBomb");
        l.LevelEndBlastScene = blast = rig.dialog("Blast");
    });
    killAll(rig);
    rig.fx.stepFrames(1);
    EXPECT_TRUE(gp.bombPickedCalled);
    EXPECT_TRUE(rig.panel->activeSelf()) << "the pick-up briefing opens after the last kill";
    stepUntil(rig, [&] { return pick->activeSelf(); });
    ASSERT_TRUE(pick->activeSelf());
    EXPECT_FALSE(rig.panel->activeSelf());

    // The player walks into the bomb: its caption shows and the planting briefing opens.
    rig.fx.e().service<LevelHooks>()->bombPicked();
    EXPECT_TRUE(rig.shown(gp.bombPickedText));
    EXPECT_TRUE(gp.bombPlantCalled);
    stepUntil(rig, [&] { return plant->activeSelf(); });
    ASSERT_TRUE(plant->activeSelf());
    EXPECT_FALSE(gp.LevelCompleteCounter) << "no completion before the bomb goes off";

    // Ends the planting stage by hand; only now may completion begin, although every kill was
    // counted long before.
    gp.showLevelEndBombScene();
    EXPECT_FALSE(plant->activeSelf());
    EXPECT_TRUE(blast->activeSelf());
    EXPECT_TRUE(gp.LevelCompleteCounter);
    stepUntil(rig, [&] { return gp.LevelCompleteDG->activeSelf(); });
    EXPECT_TRUE(gp.LevelCompleteDG->activeSelf());
    EXPECT_FALSE(gp.Player->activeSelf()) << "the blast variant hides the player";
    EXPECT_EQ(rig.stored(keys::UnlockedLevelNM), 0) << "level 2 is not the highest unlocked";
}
