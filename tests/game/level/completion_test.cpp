/*
 * Checks what winning a level pays, unlocks and shows. Most tests start a level through
 * startedLevel, call LevelCompleteWait and step time past the completion delay, then read the
 * stored values and the dialogs. The medal is stored at the victory step, while the cash is
 * checked once the dialog is up, 0.5 s plus levelCompleteWait later. The last level can put an end
 * scene in front of all this, and repeated triggers must still pay once.
 */
#include <gtest/gtest.h>

#include "game/state/stored_keys.h"
#include "level_rig.h"

using namespace gs;
using namespace gs::test;

namespace {

// A started level whose completion dialog follows 1 s after the victory step.
GamePlay& startedLevel(LevelRig& rig, int level) {
    // Stored before the rig is built, since set-up picks the level from it.
    rig.store->setInt(keys::SelectedLevel, level);
    GamePlay& gp = rig.build([](GamePlay& g) { g.levelCompleteWait = 1; });
    rig.playUntilStarted();
    return gp;
}

}  // namespace

TEST(GamePlayCompletion, RewardPlusHeadShotsIsPaidAndDoubleCoinsAddsTwiceMore) {
    LevelRig rig;
    GamePlay& gp = startedLevel(rig, 1);
    rig.store->setInt(keys::Cash, 300);
    rig.store->setInt(keys::HeadShots, 250);
    gp.LevelCompleteWait(0);
    EXPECT_EQ(rig.stored(keys::Medals), 1);
    // The dialog is due at 0.5 + 1 = 1.5 s; the checks at 1.4 s and 1.6 s sit on either side of
    // it.
    rig.fx.stepSeconds(1.4);
    EXPECT_FALSE(rig.shown(gp.LevelCompleteDG)) << "0.5 s and levelCompleteWait come first";
    EXPECT_TRUE(rig.shown(gp.missionCompletedText));
    rig.fx.stepSeconds(0.2);
    EXPECT_TRUE(rig.shown(gp.LevelCompleteDG));
    EXPECT_EQ(rig.stored(keys::TotalCash), 1250);
    // Level reward 1000 plus head shots 250 makes 1250, added to the 300 already held.
    EXPECT_EQ(rig.stored(keys::Cash), 300 + 1250);
    EXPECT_EQ(rig.textOf(gp.levelReward), "1000");
    EXPECT_EQ(rig.textOf(gp.HeadShotsText), "250");
    EXPECT_EQ(rig.textOf(gp.TotalText), "1250");
    EXPECT_TRUE(rig.fx.logged("Is Level Completing ___________ !"));
    EXPECT_TRUE(gp.levelcompleted);
    EXPECT_TRUE(rig.fps->levelWon() || FirstPersonPlayer::levelCompleteReload) << "the victory step ran";

    gp.DoubleCoins();
    // Doubling pays 2 x 1250 = 2500 on top of the 1250 already paid, so the cash ends at 4050.
    EXPECT_EQ(rig.stored(keys::Cash), 300 + 1250 + 2500);
    EXPECT_EQ(rig.textOf(gp.TotalText), "2500");
    EXPECT_TRUE(rig.shown(gp.doubleRewardAlerTxt));
}

// Winning the highest unlocked level opens the next (3 becomes 4), replaying an earlier one
// changes nothing (level 1 with 4 unlocked), and level 9 stays at 9 and shows the campaign dialog
// instead.
TEST(GamePlayCompletion, UnlocksTheNextLevelOnlyFromTheHighestUnlocked) {
    struct Case {
        int unlocked, level, after;
        bool campaignDone;
    } cases[] = {{3, 3, 4, false}, {4, 1, 4, false}, {0, 0, 1, false}, {8, 8, 9, false}, {9, 9, 9, true}};
    for (const Case& c : cases) {
        LevelRig rig;
        rig.store->setInt(keys::UnlockedLevel, c.unlocked);
        GamePlay& gp = startedLevel(rig, c.level);
        gp.LevelCompleteWait(0);
        rig.fx.stepSeconds(5);
        EXPECT_EQ(rig.stored(keys::UnlockedLevel), c.after) << "level " << c.level;
        EXPECT_TRUE(rig.shown(gp.LevelCompleteDG)) << "level " << c.level;
        EXPECT_EQ(rig.shown(gp.GameCompleteDG), c.campaignDone) << "level " << c.level;
    }
}

TEST(GamePlayCompletion, LastLevelPlaysItsEndSceneAndCompletesThreeSecondsLater) {
    LevelRig rig;
    rig.store->setInt(keys::UnlockedLevel, 9);
    rig.store->setInt(keys::SelectedLevel, 9);
    GamePlay& gp = rig.build([](GamePlay& g) {
        g.levelCompleteWait = 1;
        g.GPLevels[9].bombPlantScene = &g.gameObject().scene().create("EndScene");
        // Created objects start active, so it is hidden here to let the later check prove that the
        // win showed it.
        g.GPLevels[9].bombPlantScene->setActive(false);
    });
    gp.LevelCompleteWait(0);
    EXPECT_TRUE(rig.fx.logged(" You Have Done Now Playing Cut Scene"));
    EXPECT_TRUE(rig.shown(rig.level().bombPlantScene));
    EXPECT_EQ(rig.stored(keys::Medals), 0);
    // A second trigger during the end scene must neither award the medal early nor lead to a
    // second one.
    gp.LevelCompleteWait(0);
    rig.fx.stepSeconds(2.9);
    EXPECT_EQ(rig.stored(keys::Medals), 0);
    rig.fx.stepSeconds(0.2);
    // The steps total 3.1 s, just past the 3 s wait; only now does the ordinary completion begin,
    // with its own 1.5 s before the dialog.
    EXPECT_EQ(rig.stored(keys::Medals), 1);
    rig.fx.stepSeconds(2);
    EXPECT_TRUE(rig.fx.logged("Is Level Completing ___________ !"));
    EXPECT_EQ(rig.stored(keys::Medals), 1);
    EXPECT_EQ(rig.stored(keys::Cash), 1000);
}

TEST(GamePlayCompletion, ACompletionTriggeredTwiceCompletesOnce) {
    LevelRig rig;
    GamePlay& gp = startedLevel(rig, 2);
    GameManager::Instance().enemiesDied = 6;  // the win test fires every frame from now on
    rig.fx.stepFrames(1);
    // Two direct calls on top of the per-frame win test; the medal, the 1000 cash and the log line
    // must each still come once.
    gp.LevelCompleteWait(0);
    gp.LevelCompleteWait(1);
    rig.fx.stepSeconds(5);
    EXPECT_EQ(rig.stored(keys::Medals), 1);
    EXPECT_EQ(rig.stored(keys::Cash), 1000);
    EXPECT_EQ(std::count(rig.fx.log().begin(), rig.fx.log().end(), "Is Level Completing ___________ !"), 1);
    EXPECT_TRUE(rig.shown(gp.RATE_US_DAILOG)) << "level 2 asks for a rating while \"rated\" is 0";
}

TEST(GamePlayCompletion, NoRatingRequestOnceRatedOrOnOtherLevels) {
    struct Case {
        int level, rated;
        bool asked;
    } cases[] = {{0, 0, true}, {5, 0, true}, {8, 1, false}, {3, 0, false}};
    for (const Case& c : cases) {
        LevelRig rig;
        rig.store->setInt(keys::rated, c.rated);
        GamePlay& gp = startedLevel(rig, c.level);
        gp.LevelCompleteWait(0);
        // Past the 1.5 s at which the completion dialog opens, so a missing request is not merely
        // a late one.
        rig.fx.stepSeconds(2);
        EXPECT_EQ(rig.shown(gp.RATE_US_DAILOG), c.asked) << "level " << c.level;
    }
}
