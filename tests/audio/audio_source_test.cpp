// Playback on the silent backend: clips end after their length over the pitch, the listener
// pause holds what does not ignore it, one-shots ride beside the source's own clip, and the
// audio clock runs on real time.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

namespace {

ClipRef tone(const char* name, float seconds, int rate = 22050) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = rate;
    c->samples.assign(static_cast<std::size_t>(seconds * rate), 0.25f);
    return c;
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        installAudio(f.e(), true);
        audio().addClip(half);
        audio().addClip(shot);
    }
    AudioSystem& audio() { return *f.e().service<AudioSystem>(); }
    AudioSource& source(const char* name, ClipRef clip = nullptr) {
        auto& s = f.spawn(name).add<AudioSource>();
        s.clip = std::move(clip);
        return s;
    }

    EngineFixture f{0.01f};
    ClipRef half = tone("half", 0.5f);
    ClipRef shot = tone("shot", 0.3f);
};

TEST_F(AudioSourceTest, ClipEndsAfterItsLengthOverThePitch) {
    struct Case {
        float pitch, timeScale, realSeconds;
    };
    for (Case c : {Case{1, 1, 0.5f}, Case{2, 1, 0.25f}, Case{0.5f, 1, 1.0f}, Case{1, 0.01f, 0.5f}}) {
        auto& s = source("S", half);
        s.pitch = c.pitch;
        f.e().clock().timeScale = c.timeScale;
        s.play();
        f.stepSeconds(c.realSeconds - 0.02);
        EXPECT_TRUE(s.isPlaying()) << "pitch " << c.pitch << " time scale " << c.timeScale;
        EXPECT_NEAR(s.time(), (c.realSeconds - 0.02) * c.pitch, 1e-3);
        f.stepSeconds(0.03);
        EXPECT_FALSE(s.isPlaying()) << "pitch " << c.pitch << " time scale " << c.timeScale;
        EXPECT_EQ(s.time(), 0);
    }
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndPlaysOn) {
    auto& s = source("Loop", half);
    s.loop = true;
    s.play();
    f.stepSeconds(1.2);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2f, 1e-3);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsSourcesExceptThoseIgnoringIt) {
    auto& music = source("Music", half);
    auto& hit = source("Hit", shot);
    hit.ignoreListenerPause = true;
    music.play();
    f.stepSeconds(0.1);
    audio().setListenerPaused(true);
    EXPECT_TRUE(audio().listenerPaused());
    hit.play();  // started during the pause, as the kill bullet's hit sound is
    f.stepSeconds(1.0);
    EXPECT_TRUE(music.isPlaying()) << "held, not stopped";
    EXPECT_NEAR(music.time(), 0.1f, 1e-3);
    EXPECT_FALSE(hit.isPlaying()) << "played through to its end";
    audio().setListenerPaused(false);
    f.stepSeconds(0.2);
    EXPECT_NEAR(music.time(), 0.3f, 1e-3);
}

TEST_F(AudioSourceTest, OneShotPlaysBesideTheSourcesOwnClip) {
    auto& s = source("Gun", half);
    s.play();
    f.stepSeconds(0.1);
    s.playOneShot(shot, 0.5f);
    s.playOneShot(shot);
    EXPECT_EQ(s.oneShotCount(), 2u);
    f.stepSeconds(0.2);
    EXPECT_NEAR(s.time(), 0.3f, 1e-3) << "the clip went on";
    f.stepSeconds(0.15);
    EXPECT_EQ(s.oneShotCount(), 0u);
    EXPECT_TRUE(s.isPlaying());
    f.stepSeconds(0.1);
    EXPECT_FALSE(s.isPlaying());

    // A one-shot alone keeps the source playing; stop ends it too.
    s.playOneShot(shot);
    f.stepSeconds(0.1);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotCount(), 0u);
}

TEST_F(AudioSourceTest, PauseChangeOfClipAndDisablingEachTakeEffect) {
    auto& s = source("S", half);
    s.play();
    f.stepSeconds(0.1);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    f.stepSeconds(0.2);
    s.unPause();
    f.stepSeconds(0.1);
    EXPECT_NEAR(s.time(), 0.2f, 1e-3);

    s.playOneShot(shot);
    s.clip = nullptr;  // clearing the clip silences it, not the one-shots
    f.stepFrames(1);
    EXPECT_EQ(s.oneShotCount(), 1u);
    f.stepSeconds(0.3);
    EXPECT_FALSE(s.isPlaying());

    s.clip = half;
    s.play();
    s.gameObject().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(f.log().back(), "AudioSource \"S\": cannot play while disabled");

    s.playOnAwake = true;
    s.gameObject().setActive(true);
    EXPECT_TRUE(s.isPlaying()) << "plays on enable";
    EXPECT_EQ(s.time(), 0);
}

TEST_F(AudioSourceTest, AudioClockCountsRealTimeInWholeSamples) {
    f.e().clock().timeScale = 0.01f;
    f.stepSeconds(1.0);
    EXPECT_NEAR(audio().dspTime(), 1.0, 1e-4);
    double samples = audio().dspTime() * audio().backend().sampleRate();
    EXPECT_DOUBLE_EQ(samples, std::floor(samples));
    audio().setListenerPaused(true);
    f.stepSeconds(0.5);
    EXPECT_NEAR(audio().dspTime(), 1.5, 1e-4) << "the listener pause does not stop the clock";
    audio().setSuspended(true);
    auto& s = source("S", half);
    s.ignoreListenerPause = true;
    s.play();
    f.stepSeconds(0.5);
    EXPECT_NEAR(audio().dspTime(), 1.5, 1e-4);
    EXPECT_EQ(s.time(), 0) << "nothing advances while suspended";
}

// The voice-over pattern: play a clip once, wait its length in game seconds, play the next.
// Started inside a frame, as scene events start it.
class VoiceOver : public Behaviour {
public:
    void start() override { startRoutine("Starting", Starting()); }
    ClipRef first, second;
    bool firstPlayingWhenSecondStarts = true;
    Routine Starting() {
        auto* source = gameObject().get<AudioSource>();
        source->playOneShot(first);
        co_await seconds(first->length());
        firstPlayingWhenSecondStarts = source->isPlaying();
        source->clip = second;
        source->play();
    }
};

TEST_F(AudioSourceTest, WaitingTheLengthOfAClipFindsItEnded) {
    auto& s = source("Voice");
    auto& v = s.gameObject().add<VoiceOver>();
    v.first = half;
    v.second = shot;
    f.stepSeconds(0.6);
    EXPECT_FALSE(v.firstPlayingWhenSecondStarts);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.clip, shot);
}

}  // namespace

// Keeps the last snapshot of voices the audio system handed over, as a device would mix them.
class RecordingBackend : public AudioBackend {
public:
    explicit RecordingBackend(std::vector<VoiceState>& seen) : seen_(seen) {}
    const char* name() const override { return "recording"; }
    int sampleRate() const override { return 22050; }
    bool wantsVoices() const override { return true; }
    void submit(std::vector<VoiceState>& voices) override { seen_ = voices; }
    void advance(double) override {}
    std::uint64_t samplesPlayed() const override { return 0; }
    void setSuspended(bool) override {}

private:
    std::vector<VoiceState>& seen_;
};

TEST(AudioDucking, TheWorldDropsUnderTheKillShotAndSwellsBackOnRelease) {
    EngineFixture f{0.01f};
    std::vector<VoiceState> seen;
    registerAudioClasses();
    f.e().install(std::make_unique<AudioSystem>(f.e(), std::make_unique<RecordingBackend>(seen)));
    auto& audio = *f.e().service<AudioSystem>();
    auto& world = f.spawn("Rain").add<AudioSource>();
    auto& bullet = f.spawn("KillBullet").add<AudioSource>();
    world.clip = tone("rain", 5);
    world.loop = true;
    bullet.clip = tone("hit", 5);
    bullet.ignoreListenerPause = true;
    world.play();
    bullet.play();
    auto gainOf = [&](const AudioSource& s) {
        const ClipRef& c = s.clip;
        for (const VoiceState& v : seen)
            if (v.clip == c) return v.gainLeft;
        return -1.0f;
    };
    f.stepSeconds(0.05);
    EXPECT_FLOAT_EQ(gainOf(world), 1);

    audio.duck(0.25f);
    f.stepSeconds(0.05);
    EXPECT_FLOAT_EQ(gainOf(world), 0.25f);
    EXPECT_FLOAT_EQ(gainOf(bullet), 1) << "what ignores the listener pause is the moment itself";

    audio.releaseDuck(1.0f);
    f.stepSeconds(0.5);
    EXPECT_GT(gainOf(world), 0.5f);
    EXPECT_LT(gainOf(world), 0.75f) << "comes back gradually, not at once";
    f.stepSeconds(0.6);
    EXPECT_FLOAT_EQ(gainOf(world), 1);
    EXPECT_FLOAT_EQ(audio.duckGain(), 1);
}
