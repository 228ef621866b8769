/*
 * Checks what a weapon settles on when it wakes, from stored upgrades and authored counts, and how
 * readying and a cancelled pull change its state. Whatever the set-up reads has to be in place
 * before build, because that call activates the player and the weapon with it. The set-up values
 * are there after 0.1 s, while readying needs an older level.
 */
#include <gtest/gtest.h>

#include "game/state/stored_keys.h"
#include "weapon_rig.h"

using namespace gs;
using namespace gs::test;

TEST(WeaponSetUp, StoredUpgradesSetRangeStabilityAndSilencer) {
    struct Case {
        std::vector<const char*> unlocked;
        float range, kickUp;
        bool silent;
    };
    // The two pairs raise the range from 100, Sniper2222 lowers kickUp from 7 to 3, Sniper0
    // silences the shots, and Sniper1 changes none of the three.
    const Case cases[] = {
        {{}, 100, 7, false},
        {{"Sniper000", "Sniper333"}, 1300, 7, false},
        {{"Sniper444", "Sniper111"}, 1400, 7, false},
        {{"Sniper2222"}, 100, 3, false},
        {{"Sniper0"}, 100, 7, true},
        {{"Sniper1"}, 100, 7, false},
    };
    for (const auto& c : cases) {
        WeaponRig rig;
        std::string names;
        for (const char* key : c.unlocked) {
            rig.store->setString(key, keys::UnlockText);
            names += std::string(key) + " ";
        }
        SCOPED_TRACE(names);
        rig.store->setString("Sniper222", "unlocked");  // a shop text, not a bought upgrade
        rig.build(0.1);
        EXPECT_FLOAT_EQ(rig.weapon->range, c.range);
        EXPECT_FLOAT_EQ(rig.weapon->kickUp, c.kickUp);
        EXPECT_EQ(rig.weapon->silentShots, c.silent);
        EXPECT_EQ(rig.weapon->initialSilentShots, c.silent);
    }
}

TEST(WeaponSetUp, AuthoredCountsAreClampedAndTheFlashFadeFollowsTheKind) {
    struct Case {
        const char* name;
        int left;
        float meleeDelay;
        int pellets;
        bool semi;
        int leftAfter;
        float fade;
    };
    // The fade is 6.5 for automatic fire, 3.5 for semi-automatic, and 2.0 for two pellets even
    // though that weapon is semi-automatic too. The melee weapon gets a full magazine, so its 3
    // becomes 30.
    const Case cases[] = {
        {"negative magazine", -5, 0, 1, false, 0, 6.5f},
        {"overfull magazine", 45, 0, 1, true, 30, 3.5f},
        {"melee weapon", 3, 0.4f, 1, false, 30, 6.5f},
        {"two pellets, semi-automatic", 10, 0, 2, true, 10, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponRig rig;
        rig.weapon->bulletsPerClip = 30;
        rig.weapon->bulletsLeft = c.left;
        rig.weapon->ammo = 5000;
        rig.weapon->bulletsToReload = 99;
        rig.weapon->meleeSwingDelay = c.meleeDelay;
        rig.weapon->projectileCount = c.pellets;
        rig.weapon->semiAuto = c.semi;
        rig.build(0.1);
        EXPECT_EQ(rig.weapon->bulletsLeft, c.leftAfter);
        EXPECT_EQ(rig.weapon->ammo, 999) << "clamped to maxAmmo";
        EXPECT_EQ(rig.weapon->bulletsToReload, 30);
        EXPECT_FLOAT_EQ(rig.weapon->muzzleFlashReduction, c.fade);
        EXPECT_FLOAT_EQ(rig.weapon->shootStartTime, -1);
    }
}

TEST(WeaponSetUp, ReadyingWaitsForALevelOlderThanTwoSeconds) {
    WeaponRig rig;
    rig.weapon->readyTime = 0.6f;
    rig.build(0.5);
    rig.arsenal->selectWeapon(PlayerArsenal::kFirstGunSlot);
    EXPECT_FLOAT_EQ(rig.weapon->startTime, 0) << "too early in the level to ready";
    rig.stepSeconds(2);
    // The level is now 0.5 + 2 = 2.5 s old, and selecting the same slot again readies the weapon,
    // which stamps startTime with the current time.
    rig.arsenal->selectWeapon(PlayerArsenal::kFirstGunSlot);
    EXPECT_NEAR(rig.weapon->startTime, rig.e().clock().time, 1e-4);
    EXPECT_FLOAT_EQ(rig.weapon->readyTimeAmt, 0.6f);
    EXPECT_FLOAT_EQ(rig.weapon->firingPauseMinimumTime, rig.weapon->fireRate);
}

TEST(WeaponSetUp, CancelWeaponPullClearsThePull) {
    WeaponRig rig;
    rig.build(0.1);
    rig.weapon->fireOnReleaseState = rig.weapon->pullAnimState = true;
    rig.weapon->fireHoldTimer = 1;
    // Timer and multiplier both start above zero, so the sum of 0 below shows that both were
    // cleared.
    rig.weapon->fireHoldMult = 0.5f;
    rig.weapon->CancelWeaponPull(true);
    EXPECT_FALSE(rig.weapon->fireOnReleaseState || rig.weapon->pullAnimState);
    EXPECT_FLOAT_EQ(rig.weapon->fireHoldTimer + rig.weapon->fireHoldMult, 0);
}
