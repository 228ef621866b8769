/*
 * Checks damage, death, healing and revival on the player, along with the sounds that go with
 * them. The first fatal blow sends one death to the recorded hooks and switches the view, and
 * revive undoes this so that a later death is reported again. Calls on the player take effect at
 * once, so results are read without stepping a frame in between.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/kit/damage_receiver.h"
#include "tests/kit/player_fixture.h"

namespace gs::test {
namespace {

TEST(FirstPersonPlayer, FirstFatalBlowFailsTheLevelOnceWithItsCause) {
    for (bool mine : {false, true}) {
        SCOPED_TRACE(mine ? "mine" : "health");
        PlayerFixture f;
        f.stepFrames(2);
        f.fpp().applyDamage(60, mine);
        EXPECT_TRUE(f.hooks->deaths.empty());
        f.fpp().applyDamage(60, mine);
        // From 100, two blows of 60 leave 40 and then 0, not -20. The third carries the opposite
        // flag, so a second report or an overwritten cause would show.
        f.fpp().applyDamage(60, !mine);
        ASSERT_EQ(f.hooks->deaths, std::vector<bool>{mine});
        EXPECT_FLOAT_EQ(f.fpp().hitPoints, 0);
        EXPECT_TRUE(f.rig->thirdPerson);
        EXPECT_TRUE(f.innerCamera->activeSelf());
        EXPECT_EQ(f.input->sniper, std::vector<bool>{false});
        EXPECT_EQ(f.input->scope, std::vector<bool>{false});
        // The held view survives the camera-toggle command.
        f.stepFrames(3);
        EXPECT_TRUE(f.rig->thirdPerson);
    }
}

TEST(FirstPersonPlayer, DamageReachesItThroughTheReceiverAndByName) {
    PlayerFixture f;
    f.stepFrames(1);
    DamageReceiver& receiver = f.fpp();
    receiver.takeDamage(30, false);
    EXPECT_FLOAT_EQ(f.fpp().hitPoints, 70);
    EXPECT_TRUE(callOperation(f.fpp(), "ApplyDamage", 20.0f));
    EXPECT_FLOAT_EQ(f.fpp().hitPoints, 50);
    // 80 against the remaining 50 is fatal, and the mine flag must survive the trip through the
    // interface.
    receiver.takeDamage(80, true);
    EXPECT_EQ(f.hooks->deaths, std::vector<bool>{true});
}

TEST(FirstPersonPlayer, InvulnerablePlayerTakesNoDamage) {
    PlayerFixture f;
    f.fpp().invulnerable = true;
    f.fpp().applyDamage(500, true);
    EXPECT_FLOAT_EQ(f.fpp().hitPoints, 100);
    EXPECT_TRUE(f.hooks->deaths.empty());
}

TEST(FirstPersonPlayer, HealCapsAtTheMaximumAndNeverRaisesTheDead) {
    struct Case {
        float start, amount, expected;
    };
    // With a maximum of 100, 90 + 30 stops at 100. A player at 0.5 counts as dead and stays there,
    // 220 is above the cap yet is not pulled down, and a negative amount takes nothing away.
    for (Case c :
         {Case{50, 30, 80}, Case{90, 30, 100}, Case{0.5f, 50, 0.5f}, Case{220, 10, 220}, Case{60, -10, 60}}) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.amount);
        PlayerFixture f;
        f.fpp().hitPoints = c.start;
        f.fpp().heal(c.amount);
        EXPECT_FLOAT_EQ(f.fpp().hitPoints, c.expected);
    }
}

TEST(FirstPersonPlayer, ReviveRestoresThePlayerAndItsWeapon) {
    PlayerFixture f;
    f.stepFrames(30);
    ASSERT_EQ(f.arsenal->currentWeapon, 3);
    int initsBefore = f.weapon(3).initializations;
    f.weapon(3).haveWeapon = false;  // lost with the death
    f.fpp().applyDamage(200);
    f.fpp().revive();
    // Revival gives 220, more than the usual maximum of 100, so the blow below needs 250 to kill.
    EXPECT_FLOAT_EQ(f.fpp().hitPoints, 220);
    EXPECT_FALSE(f.innerCamera->activeSelf());
    EXPECT_FALSE(f.rig->thirdPerson);
    EXPECT_EQ(f.input->sniperScope.back(), false);
    EXPECT_EQ(f.arsenal->currentWeapon, 3);
    EXPECT_TRUE(f.weapon(3).haveWeapon);
    // One extra initialization shows that revive brings the weapon up again although slot 3 was
    // already the current one.
    EXPECT_EQ(f.weapon(3).initializations, initsBefore + 1);
    EXPECT_TRUE(f.arsenal->switching);
    // The guard is cleared: the next death fails the level again.
    f.fpp().applyDamage(250, true);
    EXPECT_EQ(f.hooks->deaths, (std::vector<bool>{false, true}));
}

// Builds a clip of constant samples in memory; its sample count is seconds times the sample rate,
// cut to a whole number.
ClipRef tone(const char* name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples.assign(static_cast<std::size_t>(seconds * clip->sampleRate), 0.1f);
    return clip;
}

TEST(FirstPersonPlayer, PlaysItsFailRescueAndVictorySounds) {
    PlayerFixture f;
    registerAudioClasses();
    installAudio(f.e(), true);
    auto& voice = f.player->add<AudioSource>();
    voice.playOnAwake = false;
    auto& fanfare = f.spawn("Fanfare").add<AudioSource>();
    fanfare.playOnAwake = false;
    f.fpp().audioSource = &voice;
    f.fpp().victoryAudioSource = &fanfare;
    f.fpp().failSound = tone("fail", 0.5f);
    f.fpp().rescueSound = tone("rescue", 0.5f);
    f.fpp().victoryClip = tone("victory", 2);
    f.fpp().bombPickClip = tone("pick", 2);
    f.stepFrames(1);

    f.fpp().applyDamage(150);
    EXPECT_EQ(voice.oneShotCount(), 1u);
    f.fpp().revive();
    EXPECT_EQ(voice.oneShotCount(), 2u);

    // A sound already playing on the victory source is left to finish.
    fanfare.clip = f.fpp().bombPickClip;
    // Playing another clip first makes the source busy, so victory must leave it alone. After the
    // stop, the same call swaps in the victory clip and starts it.
    fanfare.play();
    f.fpp().victory();
    EXPECT_EQ(fanfare.clip, f.fpp().bombPickClip);
    fanfare.stop();
    f.fpp().victory();
    EXPECT_EQ(fanfare.clip, f.fpp().victoryClip);
    EXPECT_TRUE(fanfare.isPlaying());
}

}  // namespace
}  // namespace gs::test
