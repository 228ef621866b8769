/*
 * Plays one fight from the first shot to the kill with fire held down, then checks the magazine,
 * the reserve, the counter and the kill count.
 */
#include <gtest/gtest.h>

#include "weapon_rig.h"

using namespace gs;
using namespace gs::test;

// The player aims at a zombie's body and holds fire until it drops.
TEST(WeaponScenario, HoldingFireOnAZombieKillsItThroughAnAutomaticReload) {
    WeaponRig rig;
    WeaponBehavior& w = *rig.weapon;
    w.bulletsPerClip = w.bulletsToReload = 6;
    w.bulletsLeft = 6;
    w.ammo = 30;
    w.damage = 10;
    EnemyAgent& zombie = rig.zombie(8, 100);
    EnemyDamage& health = *zombie.gameObject().get<EnemyDamage>();
    rig.build();
    ASSERT_EQ(rig.counter->reserve(), 30);

    rig.hold("Fire", true);
    bool emptied = false, reloaded = false;
    for (int frame = 0; frame < 60 * 10 && !health.dead(); ++frame) {
        rig.stepFrames(1);
        if (w.bulletsLeft == 0) emptied = true;
        // The magazine is also full at the start, so a full one counts as reloaded only after it
        // has been empty.
        if (emptied && w.bulletsLeft == w.bulletsPerClip) reloaded = true;
    }
    rig.hold("Fire", false);
    rig.stepFrames(2);

    EXPECT_TRUE(health.dead());
    EXPECT_TRUE(emptied && reloaded) << "the empty magazine reloaded by itself";
    // Six rounds, a refill of six out of 30, then four more for the kill.
    EXPECT_EQ(w.ammo, 24);
    EXPECT_EQ(w.bulletsLeft, 2) << "ten rounds of ten damage";
    EXPECT_EQ(rig.counter->magazine(), 2);
    EXPECT_EQ(rig.counter->reserve(), 24);
    EXPECT_EQ(rig.hooks->kills, 1);
    EXPECT_FALSE(GameManager::Instance().isBulletFired);
}
