/*
 * Drives the level controller's set-up through LevelRig and reads back what it left on the
 * controller, the GameManager singleton and the scene objects. Each test seeds its inputs first,
 * in the key store, in GameManager or through the callback given to build(), because the results
 * are read straight after build() returns. Effects that come later, such as the cut scene switch
 * and the head shot reset, are read only after the fixture has stepped time or frames.
 */
#include <gtest/gtest.h>

#include "game/state/stored_keys.h"
#include "level_rig.h"
#include "platform/input/virtual_button.h"

using namespace gs;
using namespace gs::test;

TEST(GamePlaySetUp, StoryTableSetsKillTargetAndTimeForLevelsZeroToNine) {
    // Levels 10 and 14 lie past the table: the kill target must keep the 77 written before
    // build(), and the time is expected to be 100 instead of 520.
    struct Case {
        int level, enemies;
        float time;
    } cases[] = {{0, 3, 520},  {1, 4, 520},  {2, 6, 520},  {3, 7, 520},  {4, 8, 520},   {5, 9, 520},
                 {6, 10, 520}, {7, 10, 520}, {8, 10, 520}, {9, 12, 520}, {10, 77, 100}, {14, 77, 100}};
    for (const Case& c : cases) {
        LevelRig rig;
        GameManager::Instance().totalEnemies = 77;  // a level past the table leaves what was there
        rig.store->setInt(keys::SelectedLevel, c.level);
        GamePlay& gp = rig.build();
        EXPECT_EQ(GameManager::Instance().totalEnemies, c.enemies) << "level " << c.level;
        EXPECT_FLOAT_EQ(gp.totaltime, c.time) << "level " << c.level;
        EXPECT_EQ(GameManager::Instance().CurrentLevelNumber, c.level);
        // The level is stored from zero but shown from one, so level 9 must read "10".
        EXPECT_EQ(gp.levelNum, std::to_string(c.level + 1));
    }
}

TEST(GamePlaySetUp, TestLevelNumberWinsOverStoredLevelAndSetsTheLevelUp) {
    LevelRig rig;
    rig.store->setInt(keys::SelectedLevel, 1);
    GameManager::Instance().enemiesDied = 5;
    GamePlay& gp = rig.build([](GamePlay& g) {
        g.useLevelNumber = true;
        g.levelNumber = 4;
    });
    EXPECT_EQ(gp.SelectedLevels, 4);
    EXPECT_EQ(GameManager::Instance().CurrentLevelNumber, 4);
    EXPECT_EQ(GameManager::Instance().enemiesDied, 0);
    EXPECT_EQ(rig.textOf(gp.PauseStory), "Describe level 4");
    // The start point leaves its level and the player stands on it.
    EXPECT_EQ(gp.PlayerPos[4]->parent(), nullptr);
    EXPECT_EQ(gp.Player->transform().position(), (Vec3{4, 0, 5}));

    // The two steps bracket the cut scene switch: nothing has changed at 0.25 s, and everything
    // has by 0.35 s.
    rig.fx.stepSeconds(0.25);
    EXPECT_TRUE(rig.shown(rig.level().enemy)) << "until the cut scene step the old visibility stands";
    EXPECT_FALSE(rig.shown(gp.ObjectivePanel));
    rig.fx.stepSeconds(0.1);
    EXPECT_FALSE(rig.shown(rig.level().enemy));
    EXPECT_TRUE(rig.shown(rig.level().CutScenes));
    EXPECT_TRUE(rig.shown(gp.ObjectivePanel));
    EXPECT_FALSE(rig.shown(gp.GamePlayUiMain));
    EXPECT_TRUE(rig.fx.logged("Current Level Is _____ : 4"));
}

TEST(GamePlaySetUp, LocksSilencersAndGrenadeFollowTheStore) {
    LevelRig rig;
    rig.store->setInt(keys::gun(0), 1);
    rig.store->setInt(keys::gun(0, keys::SilenceActDeAct), 1);
    rig.store->setInt(keys::gun(1), 0);
    rig.store->setInt(keys::gun(1, keys::SilenceActDeAct), 0);  // bought and switched off
    rig.store->setInt(keys::gun(3), 1);                         // owned, silencer never bought
    rig.store->setString(keys::Grenade, keys::unlockedText);
    VirtualButton* touch1 = nullptr;
    // Both locks start in the opposite state to the one expected, so the later checks pass only if
    // set-up writes them in both directions.
    GamePlay& gp = rig.build([&](GamePlay& g) {
        touch1 = &g.LocksOfWeapons[1]->parent()->add<VirtualButton>();
        g.LocksOfWeapons[0]->parent()->add<VirtualButton>();
        g.LocksOfWeapons[0]->setActive(true);
        g.LocksOfWeapons[1]->setActive(false);
    });
    struct Case {
        int gun;
        bool owned, silent;
    } cases[] = {{0, true, true}, {1, false, false}, {2, false, false}, {3, true, false}, {4, false, false}};
    for (const Case& c : cases) {
        // Guns sit two slots into the weapon array, so gun 0 is weapon[2] and gun 4 is weapon[6],
        // while the locks are indexed by the gun number itself.
        std::size_t n = static_cast<std::size_t>(c.gun);
        EXPECT_EQ(gp.weapon[n + 2]->haveWeapon, c.owned) << "gun " << c.gun;
        EXPECT_EQ(gp.weapon[n + 2]->silentShots, c.silent) << "gun " << c.gun;
        EXPECT_EQ(gp.LocksOfWeapons[n]->activeSelf(), !c.owned) << "gun " << c.gun;
    }
    EXPECT_FALSE(touch1->enabled()) << "a locked gun's touch button is switched off";
    EXPECT_TRUE(gp.LocksOfWeapons[0]->parent()->get<VirtualButton>()->enabled());
    EXPECT_TRUE(gp.weapon[10]->haveWeapon);
    EXPECT_TRUE(gp.WeaponBtn[5]->activeSelf());
}

TEST(GamePlaySetUp, NoGrenadeWithoutTheShopUnlock) {
    LevelRig rig;
    // A text is stored here, but not the one that counts as unlocked, so a key that merely exists
    // must not hand out the grenade.
    rig.store->setString(keys::Grenade, "Unlock");
    GamePlay& gp = rig.build();
    EXPECT_FALSE(gp.weapon[10]->haveWeapon);
    EXPECT_FALSE(gp.WeaponBtn[5]->activeSelf());
}

TEST(GamePlaySetUp, StartResetsHeadShotsAndAControllerOfAnUnloadedSceneIsAbsent) {
    LevelRig rig;
    rig.store->setInt(keys::HeadShots, 700);
    GamePlay& gp = rig.build();
    rig.fx.stepFrames(1);
    EXPECT_EQ(rig.stored(keys::HeadShots), 0);
    EXPECT_EQ(GamePlay::instance.get(), &gp);
    // Replacing the scene must leave the shared instance reading as null; gp belonged to the old
    // scene and is not touched after this.
    rig.fx.e().replaceActiveScene(std::make_unique<Scene>(rig.fx.e(), "Next"));
    EXPECT_EQ(GamePlay::instance.get(), nullptr);
}
