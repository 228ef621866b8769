/*
 * Selects weapons by player command and by direct call, then checks the current slot, the weapon
 * object left showing and the gun number written back through the hooks. A gun's slot is its
 * number plus 2, so gun 1 sits in slot 3. The first stepped frame makes the starting selection, so
 * anything that should affect it is set before that step.
 */
#include <gtest/gtest.h>

#include "tests/kit/player_fixture.h"

namespace gs::test {
namespace {

// Covers slots 0 to 10 inclusive and reads each weapon's own active flag. A single entry in the
// result means the previous weapon was put away.
std::vector<int> shownSlots(PlayerFixture& f) {
    std::vector<int> out;
    for (int i = 0; i <= 10; ++i)
        if (f.weapon(i).gameObject().activeSelf()) out.push_back(i);
    return out;
}

TEST(PlayerArsenal, StartSelectsTheChosenGunAndReadiesIt) {
    PlayerFixture f;
    f.stepFrames(1);
    EXPECT_EQ(f.arsenal->currentWeapon, 3);  // chosen gun 1
    EXPECT_EQ(shownSlots(f), std::vector<int>{3});
    EXPECT_EQ(f.weapon(3).initializations, 1);
    EXPECT_TRUE(f.arsenal->switching);
    EXPECT_EQ(f.input->buttonOns, 0);
    f.stepSeconds(0.35);  // the weapon's ready time
    EXPECT_FALSE(f.arsenal->switching);
    EXPECT_EQ(f.input->buttonOns, 1);
}

// From slot 3, next gives 5; next again passes over 10 and wraps to 2; previous wraps back to 5
// and then gives 3. Slot 10 stays reachable by its own command.
TEST(PlayerArsenal, NextAndPreviousSkipWeaponsNotOwnedOrNotCycled) {
    PlayerFixture f({2, 3, 5, 10});
    f.weapon(10).cycleSelect = false;  // the grenade has its own command
    f.stepFrames(1);
    std::vector<int> visited;
    for (auto cmd : {&PlayerCommands::selectNextPress, &PlayerCommands::selectNextPress,
                     &PlayerCommands::selectPrevPress, &PlayerCommands::selectPrevPress}) {
        f.pressFor(cmd);
        visited.push_back(f.arsenal->currentWeapon);
        EXPECT_EQ(shownSlots(f), std::vector<int>{f.arsenal->currentWeapon});
    }
    EXPECT_EQ(visited, (std::vector<int>{5, 2, 5, 3}));
    f.pressFor(&PlayerCommands::selectGrenPress);
    EXPECT_EQ(f.arsenal->currentWeapon, 10);
}

// Slots 2, 6 and 7 write guns 0, 4 and 5, the slot less 2. Slots 1 and 10 hold no gun and write
// nothing.
TEST(PlayerArsenal, WritesTheChosenGunBackOnlyForGunSlots) {
    struct Case {
        int slot;
        std::vector<int> written;
    };
    for (const Case& c : {Case{1, {}}, Case{2, {0}}, Case{6, {4}}, Case{7, {5}}, Case{10, {}}}) {
        SCOPED_TRACE(c.slot);
        PlayerFixture f;
        f.stepFrames(1);
        // Drops whatever the starting selection wrote, so only the call below is counted.
        f.hooks->gunsWritten.clear();
        ASSERT_TRUE(f.arsenal->selectWeapon(c.slot));
        EXPECT_EQ(f.hooks->gunsWritten, c.written);
    }
}

TEST(PlayerArsenal, UnownedSlotCannotBeSelectedByNumber) {
    PlayerFixture f({2, 3});
    f.stepFrames(1);
    f.pressFor(&PlayerCommands::selectWeap4Press);
    EXPECT_EQ(f.arsenal->currentWeapon, 3);
    f.pressFor(&PlayerCommands::selectWeap2Press);
    EXPECT_EQ(f.arsenal->currentWeapon, 2);
    f.stepSeconds(0.4);
    EXPECT_EQ(f.input->buttonOns, 1);  // the interrupted first switch never finished
}

TEST(PlayerArsenal, ChosenGunWithoutASlotSaysSoAndSelectsNothing) {
    PlayerFixture f;
    f.hooks->gun = 20;
    f.stepFrames(1);
    EXPECT_TRUE(f.logged("PlayerArsenal: no weapon in slot 22 for the chosen gun"));
    EXPECT_FALSE(f.arsenal->switching);
    for (FakeWeapon* w : f.weapons) EXPECT_EQ(w->initializations, 0);
}

}  // namespace
}  // namespace gs::test
