/*
 * Checks the starting values of the game state and the texts of the storage keys. The first test
 * works on the shared GameManager and so begins by resetting it; the second only calls
 * key-building functions and needs no set-up.
 */
#include <gtest/gtest.h>

#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"

using namespace gs;

TEST(GameManagerTest, FirstAccessYieldsTheDefaults) {
    // The instance is shared by the whole process, so values left by an earlier test would
    // otherwise pass for defaults.
    GameManager::resetForTests();
    GameManager& g = GameManager::Instance();
    EXPECT_EQ(&g, GameManager::instance);
    EXPECT_EQ(&g, &GameManager::Instance());
    EXPECT_TRUE(g.sound);
    EXPECT_FLOAT_EQ(g.ZoomedUiDelay, 3.0f);
    EXPECT_EQ(g.Trafficlevel, 5);
    EXPECT_TRUE(g.Training);
    EXPECT_FALSE(g.nightMode || g.isBulletFired || g.Chap1 || g.chap2 || g.Chap3 || g.Chap4 || g.Chap5);
    EXPECT_EQ(g.GunNum + g.enemiesDied + g.totalEnemies + g.CurrentLevelNumber, 0);
    EXPECT_TRUE(g.GunName.empty());
    EXPECT_EQ(GameManager().ZoomedUiDelay, g.ZoomedUiDelay) << "both ways of making one start identical";
}

// For sniper keys the upgrade kind sets how often the number is repeated: once for Silencer, twice
// for Scope, four times for Stability and six for Damage. Number 4 with Damage thus gives
// "Sniper444444".
TEST(StoredKeysTest, KeysBuiltAtRunTime) {
    struct Case {
        std::string built, expected;
    } cases[] = {
        {keys::gun(0), "Gun0"},
        {keys::gun(12), "Gun12"},
        {keys::gun(3, keys::SilenceActDeAct), "Gun3SilenceActDeAct"},
        {keys::gun(1, keys::DamageLevel), "Gun1DamageLevel"},
        {keys::sniper(0, keys::UpgradeKind::Silencer), "Sniper0"},
        {keys::sniper(2, keys::UpgradeKind::Scope), "Sniper22"},
        {keys::sniper(4, keys::UpgradeKind::Damage), "Sniper444444"},
        {keys::sniper(3, keys::UpgradeKind::Stability), "Sniper3333"},
        {keys::enableDisable(0), "EnableDisable"},
        {keys::enableDisable(4), "EnableDisable4"},
        {keys::shopGun(1), "DoubleGun"},
        {keys::shopGun(8), "Grenade"},
    };
    for (auto& c : cases) EXPECT_EQ(c.built, c.expected);
    // Valid shop numbers run from 1 to 8. Outside them the result is null, which must not be
    // turned into a std::string.
    EXPECT_EQ(keys::shopGun(0), nullptr);
    EXPECT_EQ(keys::shopGun(9), nullptr);
}
