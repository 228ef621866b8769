/*
 * Tests when a gun fires and how far its shots stray. The firing tests hold or press commands,
 * step simulated time and count shots by the drop in bulletsLeft, while the spread tests call
 * SprayDirection many times and look at the widest result. Weapon fields are set before build;
 * flags for the player's state are set after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio.h"
#include "weapon_rig.h"

using namespace gs;
using namespace gs::test;

namespace {

// A gun with a deep magazine and no reserve, so no reload gets in the way of counting.
void deepMagazine(WeaponBehavior& w) {
    // At about ten shots a second, 200 rounds outlast every hold in these tests. With ammo at 0
    // there is nothing to reload from.
    w.bulletsPerClip = 200;
    w.bulletsToReload = 200;
    w.bulletsLeft = 200;
    w.ammo = 0;
}

struct ModeCase {
    const char* name;
    bool semiAuto, burstFire;
    int firstHold, secondHold;  // shots fired by a 1 s hold, then by a second 1 s hold
};

}  // namespace

// Holding the button must not repeat a semi-automatic shot or a burst, so a whole second yields
// just 1 or 3.
TEST(FireCycle, EachFireModeFiresAtItsRateAndPerPress) {
    const ModeCase cases[] = {
        {"semi-automatic", true, false, 1, 1},
        {"burst of 3", false, true, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponRig rig;
        deepMagazine(*rig.weapon);
        rig.weapon->semiAuto = c.semiAuto;
        rig.weapon->burstFire = c.burstFire;
        rig.build();
        int before = rig.weapon->bulletsLeft;
        rig.hold("Fire", true);
        rig.stepSeconds(1);
        EXPECT_EQ(shotsFired(*rig.weapon, before), c.firstHold);
        rig.hold("Fire", false);
        // The pause has to outlast the lock after a shot, 0.8 fire rates or about 0.08 seconds at
        // the default rate. A shorter one could swallow the second press.
        rig.stepSeconds(0.2);
        // Counted afresh, so that the second hold is judged apart from the first.
        before = rig.weapon->bulletsLeft;
        rig.hold("Fire", true);
        rig.stepSeconds(1);
        EXPECT_EQ(shotsFired(*rig.weapon, before), c.secondHold) << "a new press fires again";
        rig.hold("Fire", false);
    }
}

// One second at 0.097 seconds a shot gives about 10.3, and the range of 9 to 11 leaves room for
// shots falling on whole frames.
TEST(FireCycle, AutomaticFireHeldOneSecondFiresAboutTenAndARepressTooSoonFiresNothing) {
    WeaponRig rig;
    deepMagazine(*rig.weapon);
    rig.build();
    ASSERT_FLOAT_EQ(rig.weapon->fireRate, 0.097f);
    int before = rig.weapon->bulletsLeft;
    rig.hold("Fire", true);
    rig.stepSeconds(1);
    int fired = shotsFired(*rig.weapon, before);
    EXPECT_GE(fired, 9);
    EXPECT_LE(fired, 11);

    // Let go right after a shot and press again at once: still within 0.8 fire rates.
    rig.hold("Fire", true);
    // Steps a frame at a time until the next round leaves, so that the release comes right behind
    // a shot. Released at a random moment, the lock might already be over.
    int last = rig.weapon->bulletsLeft;
    while (rig.weapon->bulletsLeft == last) rig.stepFrames(1);
    rig.hold("Fire", false);
    rig.stepFrames(1);
    last = rig.weapon->bulletsLeft;
    rig.press("Fire");
    rig.stepFrames(1);
    EXPECT_EQ(rig.weapon->bulletsLeft, last);
}

// Sprinting and readying only delay the shot, while being under water forbids it for as long as it
// lasts. Each case therefore says how long held fire must stay silent.
TEST(FireCycle, NoShotWhileSprintingReadyingOrUnderWater) {
    struct Case {
        const char* name;
        std::function<void(WeaponRig&)> setUp;
        double blockedFor;  // seconds of held fire that fire nothing
    };
    const Case cases[] = {
        {"sprinting: holding fire waits out the sprint recovery",
         [](WeaponRig& r) {
             r.motor->sprintActive = r.motor->moving = true;
             r.motor->inputY = 1;
         },
         0.35},
        {"readying after a switch",
         [](WeaponRig& r) { r.arsenal->selectWeapon(PlayerArsenal::kFirstGunSlot); }, 0.35},
        {"under water with a gun that cannot fire there",
         [](WeaponRig& r) {
             r.weapon->fireableUnderwater = false;
             r.motor->holdingBreath = true;
         },
         2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponRig rig;
        deepMagazine(*rig.weapon);
        rig.build();
        rig.motor->setEnabled(false);  // its flags are set by hand below
        // Applied after build, so that the settling time at set-up does not use up the wait being
        // measured.
        c.setUp(rig);
        rig.stepSeconds(0.2);
        int before = rig.weapon->bulletsLeft;
        rig.hold("Fire", true);
        rig.stepSeconds(c.blockedFor);
        EXPECT_EQ(rig.weapon->bulletsLeft, before);
        // Short waits must end in a shot within another 0.3 seconds. The 2-second case stands for
        // a lasting ban and has no such check.
        if (c.blockedFor < 1) {
            rig.stepSeconds(0.3);
            EXPECT_LT(rig.weapon->bulletsLeft, before) << "fires once the wait is over";
        }
    }
}

// The share is the part of shotSpread that remains: of 0.08, a zoomed semi-automatic keeps 0.016,
// a zoomed automatic about 0.027 and a crouched semi-automatic from the hip 0.03.
TEST(FireCycle, SprayDirectionSpreadFollowsZoomCrouchAndMode) {
    struct Case {
        const char* name;
        bool zoomed, crouched, selectableSemi;
        float share;  // of shotSpread
    };
    const Case cases[] = {
        {"hip, automatic", false, false, false, 1.0f},
        {"zoomed, selectable semi-automatic", true, false, true, 0.2f},
        {"zoomed, automatic", true, false, false, 1.0f / 3},
        {"crouched hip, selectable semi-automatic", false, true, true, 0.375f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WeaponRig rig;
        rig.weapon->shotSpread = 0.08f;
        rig.weapon->fireModeSelectable = c.selectableSemi;
        rig.weapon->semiAuto = c.selectableSemi;
        rig.build(0.1);
        rig.motor->setEnabled(false);
        rig.fpp->zoomed = c.zoomed;
        rig.motor->crouched = c.crouched;
        float widest = 0;
        for (int i = 0; i < 400; ++i) {
            Vec3 d = rig.weapon->SprayDirection();
            // Dividing by z gives the sideways offset per unit forward, which does not depend on
            // the length of the direction.
            widest = std::max({widest, std::abs(d.x / d.z), std::abs(d.y / d.z)});
        }
        EXPECT_NEAR(rig.weapon->shotSpreadAmt, 0.08f * c.share, 1e-6);
        EXPECT_LE(widest, 0.08f * c.share + 1e-5);
        // 400 directions on two axes give 800 ratios, enough to expect one in the outer tenth.
        // Without this lower limit a gun with no spread at all would pass.
        EXPECT_GT(widest, 0.08f * c.share * 0.9f) << "the spread is used to its edge";
    }
}

TEST(FireCycle, FireModeCommandCyclesSemiBurstAutomatic) {
    WeaponRig rig;
    rig.weapon->fireModeSelectable = true;
    rig.weapon->burstAndAuto = true;
    rig.weapon->semiAuto = true;
    rig.build(0.5);
    auto mode = [&] {
        // semiAuto is asked first, so a gun with both flags set would count as "semi".
        return std::string(rig.weapon->semiAuto ? "semi" : rig.weapon->burstFire ? "burst" : "auto");
    };
    // Starts with the mode before any press, so three presses give four entries and the last must
    // equal the first.
    std::vector<std::string> seen{mode()};
    for (int i = 0; i < 3; ++i) {
        rig.press("Fire Mode");
        rig.stepFrames(1);
        seen.push_back(mode());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"semi", "burst", "auto", "semi"}));
}

TEST(FireCycle, InSlowMotionShotsKeepTheFireRateOfScaledTime) {
    WeaponRig rig;
    deepMagazine(*rig.weapon);
    rig.build();
    // Slowed only after build, so that the gun gets ready at normal speed.
    rig.e().clock().timeScale = 0.2f;
    int before = rig.weapon->bulletsLeft;
    rig.hold("Fire", true);
    rig.stepSeconds(2);  // 0.4 game seconds
    // 0.4 / 0.097 is about 4 shots. A fire rate kept in real time would give around 20 in these
    // two seconds.
    int fired = shotsFired(*rig.weapon, before);
    EXPECT_GE(fired, 3);
    EXPECT_LE(fired, 5);
}

TEST(FireCycle, RecoilIncreaseWidensTheSpreadAfterTheFirstShots) {
    WeaponRig rig;
    rig.weapon->shotSpread = 0.1f;
    rig.weapon->useRecoilIncrease = true;
    rig.build(0.1);
    auto widest = [&](int justFired) {
        // The count of recent shots is set by hand, so no round has to be fired and both calls
        // differ in this number alone.
        rig.weapon->bulletsJustFired = justFired;
        float w = 0;
        for (int i = 0; i < 400; ++i) {
            Vec3 d = rig.weapon->SprayDirection();
            w = std::max(w, std::abs(d.x / d.z));
        }
        return w;
    };
    EXPECT_NEAR(widest(4), 0.1f * 1.2f, 0.005f) << "up to shotsBeforeRecoil: factor 1.2";
    // The fifth shot is the first past the limit: 2 to the power 0.6 is about 1.52, so the spread
    // grows from 0.12 to about 0.15.
    EXPECT_NEAR(widest(5), 0.1f * std::pow(2.0f, 1.2f / 2), 0.005f);
}

// A held trigger on an empty gun must not click again; only letting go and pressing anew does.
TEST(FireCycle, AnEmptyGunClicksOncePerPress) {
    WeaponRig rig;
    installAudio(rig.e(), true);
    rig.weapon->bulletsLeft = 0;
    rig.weapon->ammo = 0;
    auto click = std::make_shared<AudioClip>();
    click->name = "click";
    click->samples.assign(22050, 0.0f);  // a second long, so it is still sounding when counted
    rig.weapon->noammoSnd = click;
    rig.build();
    AudioSource& other = *rig.weapon->otherfx.get();
    rig.hold("Fire", true);
    rig.stepSeconds(0.5);
    EXPECT_EQ(other.oneShotCount(), 1u);
    rig.hold("Fire", false);
    // The release needs frames of its own, or the gun would never see the button up and would take
    // both holds for one.
    rig.stepFrames(2);
    rig.hold("Fire", true);
    rig.stepSeconds(0.3);
    // The second count comes less than a second after the first click began, so both clips are
    // still sounding and are counted together.
    EXPECT_EQ(other.oneShotCount(), 2u);
}
