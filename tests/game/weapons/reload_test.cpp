/*
 * Starts reloads by click, by an empty magazine, by level completion and by direct call, and
 * checks what moves from ammo to bulletsLeft and when. bulletsToReload picks the kind: equal to
 * the clip, the whole magazine arrives after 1.75 s; at one, a shell goes in at once and each
 * later step adds another. Sprinting or firing can end a reload early, and in a level younger than
 * 2 s a reload changes nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "weapon_rig.h"

using namespace gs;
using namespace gs::test;

namespace {

void magazine(WeaponBehavior& w, int clip, int perStep, int left, int reserve) {
    w.bulletsPerClip = clip;
    w.bulletsToReload = perStep;
    w.bulletsLeft = left;
    w.ammo = reserve;
}

ClipRef namedClip(const char* name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    // Zero samples give the clip a length without any sound.
    c->samples.assign(100, 0.0f);
    return c;
}

int countLog(const WeaponRig& rig, const std::string& line) {
    // Counts lines equal to the whole text, not lines containing it, so a leading space in a
    // message matters.
    return static_cast<int>(std::count(rig.log().begin(), rig.log().end(), line));
}

}  // namespace

TEST(Reload, WholeMagazineTopsUpFromTheReserveAfterTheReloadTime) {
    struct Case {
        int left, reserve, leftAfter, reserveAfter;
    };
    // A reload moves the smaller of the free room and the reserve: min(25, 100) leaves 30 and 75,
    // min(25, 10) leaves 15 and 0.
    for (Case c : {Case{5, 100, 30, 75}, Case{5, 10, 15, 0}}) {
        SCOPED_TRACE(testing::Message() << c.left << " left, " << c.reserve << " in reserve");
        WeaponRig rig;
        magazine(*rig.weapon, 30, 30, c.left, c.reserve);
        rig.build();
        rig.input->Reloading_Click(true);
        rig.stepFrames(1);
        EXPECT_TRUE(rig.weapon->reloading());
        EXPECT_TRUE(rig.logged("Update :/ InputComponent.reloadPress"));
        rig.stepSeconds(1.7);
        EXPECT_EQ(rig.weapon->bulletsLeft, c.left) << "nothing moves before 1.75 s";
        rig.stepSeconds(0.1);
        EXPECT_EQ(rig.weapon->bulletsLeft, c.leftAfter);
        EXPECT_EQ(rig.weapon->ammo, c.reserveAfter);
        EXPECT_FALSE(rig.weapon->reloading());
        EXPECT_EQ(rig.counter->magazine(), c.leftAfter);
        EXPECT_EQ(rig.counter->reserve(), c.reserveAfter);
    }
}

TEST(Reload, ShellByShellLoadsOneAtOnceThenOnePerStepAndEndsOnAFullMagazine) {
    WeaponRig rig;
    // Magazine and reserve run from 6 and 10 to 7 and 9 at once, then to 8 and 8 after one step.
    magazine(*rig.weapon, 8, 1, 6, 10);
    ClipRef single = namedClip("shell"), last = namedClip("last shell");
    rig.weapon->reloadSnd = single;
    rig.weapon->reloadLastSnd = last;
    rig.build();
    ASSERT_TRUE(rig.weapon->CheckForReload());
    EXPECT_EQ(rig.weapon->bulletsLeft, 7) << "the first shell goes in at once";
    EXPECT_EQ(rig.weapon->otherfx->clip, single);
    rig.stepSeconds(1.8);
    EXPECT_EQ(rig.weapon->bulletsLeft, 8);
    EXPECT_EQ(rig.weapon->otherfx->clip, last) << "the second shell is the last one";
    EXPECT_FALSE(rig.weapon->reloading());
    // Waits out one more step, the chained one, which must load nothing.
    rig.stepSeconds(1.8);
    EXPECT_EQ(rig.weapon->bulletsLeft, 8);
    EXPECT_EQ(rig.weapon->ammo, 8);
    EXPECT_EQ(rig.weapon->bulletsReloaded, 0) << "the chained step found the magazine full";
    EXPECT_EQ(countLog(rig, " reload :/ CheckForReload"), 2);
    EXPECT_FALSE(rig.weapon->CheckForReload()) << "a full magazine needs no reload";
}

TEST(Reload, SprintingCompletesAReloadPastHalfTimeAndCancelsOneBefore) {
    struct Case {
        const char* name;
        double sprintAfter;
        int leftAfter, reserveAfter;
    };
    // Half of the 1.75 s is 0.875 s. A sprint after 1.0 s completes the reload, 30 out of 100
    // leaving 70; one after 0.5 s drops it and moves nothing.
    const Case cases[] = {{"past half-time", 1.0, 30, 70}, {"before half-time", 0.5, 0, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponRig rig;
        // Full while build runs, so that no reload starts by itself before the test empties the
        // magazine.
        magazine(*rig.weapon, 30, 30, 30, 100);
        rig.build();
        // Switched off so that the motor's own update does not overwrite the sprint flags set
        // below.
        rig.motor->setEnabled(false);
        rig.weapon->bulletsLeft = 0;  // empty: the reload starts by itself
        rig.stepFrames(2);
        ASSERT_TRUE(rig.weapon->reloading());
        rig.stepSeconds(c.sprintAfter);
        rig.motor->sprintActive = rig.motor->moving = true;
        rig.motor->inputY = 1;
        rig.stepFrames(1);
        EXPECT_FALSE(rig.weapon->reloading());
        EXPECT_TRUE(rig.logged("Update :/ doReload &&meleeActive "));
        EXPECT_EQ(rig.weapon->bulletsLeft, c.leftAfter);
        EXPECT_EQ(rig.weapon->ammo, c.reserveAfter);
        rig.stepSeconds(2);
        EXPECT_EQ(rig.weapon->bulletsLeft, c.leftAfter) << "no reload while sprinting away";
    }
}

TEST(Reload, FiringBreaksIntoAShellReloadOnceTwoStepsAreLoaded) {
    WeaponRig rig;
    magazine(*rig.weapon, 8, 1, 4, 20);
    rig.build();
    // The state is set by hand: two steps loaded, the last one over two seconds ago. No step has
    // to play out, so the magazine still holds 4 when the shot takes one.
    rig.weapon->setReloading(true);
    rig.weapon->bulletsReloaded = 2;
    rig.weapon->reloadEndTime = static_cast<float>(rig.e().clock().time) - 2;
    rig.hold("Fire", true);
    rig.stepFrames(2);
    EXPECT_TRUE(rig.logged("Update :/ doReload &&meleeActive "));
    EXPECT_FALSE(rig.weapon->reloading());
    EXPECT_EQ(rig.weapon->bulletsLeft, 3) << "the shot went off";
}

TEST(Reload, LevelCompletionReloadsEachWeaponOnce) {
    WeaponRig rig;
    magazine(*rig.weapon, 30, 30, 10, 100);
    rig.build();
    // Raises the static flag that the weapons react to. The rig's constructor clears it, so it
    // does not carry over into the next test.
    rig.fpp->victory();
    ASSERT_TRUE(FirstPersonPlayer::levelCompleteReload);
    rig.stepFrames(1);
    EXPECT_TRUE(rig.weapon->OneTime);
    rig.stepSeconds(1.8);
    EXPECT_EQ(rig.weapon->bulletsLeft, 30);
    EXPECT_EQ(rig.weapon->ammo, 80);
    // There is room for ten again, so a second completion reload would show as 30 within the next
    // 2 s.
    rig.weapon->bulletsLeft = 20;
    rig.stepSeconds(2);
    EXPECT_EQ(rig.weapon->bulletsLeft, 20) << "once only";
}

TEST(Reload, AReloadInTheFirstTwoSecondsOfALevelEndsWithoutChange) {
    WeaponRig rig;
    magazine(*rig.weapon, 30, 30, 10, 100);
    rig.build(0.5);
    // Started directly, without CheckForReload, so that the routine itself meets a level only 0.5
    // s old.
    rig.weapon->startRoutine("Reload", rig.weapon->Reload());
    rig.stepSeconds(2);
    EXPECT_EQ(rig.weapon->bulletsLeft, 10);
    EXPECT_EQ(rig.weapon->ammo, 100);
}

// Zero shells a step is a value the set-up keeps; each step still loads one, and the chain ends.
TEST(Reload, AShellStepOfZeroStillLoadsOneShellAStepAndEnds) {
    WeaponRig rig;
    magazine(*rig.weapon, 8, 0, 6, 10);
    rig.build();
    ASSERT_EQ(rig.weapon->bulletsToReload, 0);
    ASSERT_TRUE(rig.weapon->CheckForReload());
    EXPECT_EQ(rig.weapon->bulletsLeft, 7);
    // Long enough for two steps of 1.75 s. The two shells loaded take the reserve from 10 to 8.
    rig.stepSeconds(4);
    EXPECT_EQ(rig.weapon->bulletsLeft, 8);
    EXPECT_EQ(rig.weapon->ammo, 8);
    EXPECT_FALSE(rig.weapon->reloading());
}
