// The device path: distance falloff and panning, and the mixer that follows voice snapshots.
#include <gtest/gtest.h>

#include "platform/audio/falloff.h"
#include "platform/audio/mixer.h"

using namespace gs;

namespace {

TEST(Falloff, LogarithmicBetweenMinAndMaxDistance) {
    struct Case {
        float distance, expected;
    };
    for (Case c : {Case{0, 1}, Case{2, 1}, Case{4, 0.5f}, Case{8, 0.25f}, Case{20, 0.1f}, Case{100, 0.1f}})
        EXPECT_FLOAT_EQ(distanceGain(c.distance, 2, 20), c.expected) << c.distance;
}

TEST(Falloff, SpatialBlendMixesFlatAndPlacedSound) {
    SpatialInput in;
    in.hasListener = true;
    in.minDistance = 1;
    in.sourcePosition = {4, 0, 0};  // to the listener's right, 4 m away
    in.spatialBlend = 0;
    StereoGain flat = spatialGain(in);
    EXPECT_FLOAT_EQ(flat.left, 1);
    EXPECT_FLOAT_EQ(flat.right, 1);
    in.spatialBlend = 1;
    StereoGain placed = spatialGain(in);
    EXPECT_FLOAT_EQ(placed.right, 0.25f);
    EXPECT_FLOAT_EQ(placed.left, 0);
    in.listenerRotation = angleAxis(180, vec3::up);  // turned around, it is on the left
    StereoGain behind = spatialGain(in);
    EXPECT_NEAR(behind.left, 0.25f, 1e-5);
    EXPECT_NEAR(behind.right, 0, 1e-5);
    in.spatialBlend = 0.5f;
    in.listenerRotation = Quat(1, 0, 0, 0);
    EXPECT_FLOAT_EQ(spatialGain(in).right, 0.625f);
}

std::shared_ptr<AudioClip> ramp(int n, int rate) {
    auto c = std::make_shared<AudioClip>();
    c->sampleRate = rate;
    for (int i = 0; i < n; ++i) c->samples.push_back(static_cast<float>(i) / n);
    return c;
}

TEST(Mixer, FollowsPositionPitchAndHoldAcrossSnapshots) {
    Mixer m(1000);
    VoiceState v;
    v.id = 1;
    v.clip = ramp(100, 1000);
    v.gainLeft = 1;
    v.gainRight = 0.5f;
    std::vector<VoiceState> voices{v};
    std::vector<float> out(2 * 10);
    m.mix(voices, out.data(), 10);
    EXPECT_FLOAT_EQ(out[2 * 9], 0.09f);
    EXPECT_FLOAT_EQ(out[2 * 9 + 1], 0.045f);

    voices[0].pitch = 2;  // the mixer keeps its own place and now moves two samples a frame
    m.mix(voices, out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 0.10f);
    EXPECT_FLOAT_EQ(out[2 * 9], 0.28f);

    voices[0].running = false;  // held: silent, place kept
    m.mix(voices, out.data(), 10);
    EXPECT_FLOAT_EQ(out[2 * 9], 0);
    voices[0].running = true;
    voices[0].pitch = 1;
    m.mix(voices, out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.30f);

    voices[0].position = 0.095;  // the game moved it: seconds, at the clip's rate
    voices[0].seek = 1;
    std::vector<float> tail(2 * 10);
    m.mix(voices, tail.data(), 10);
    EXPECT_FLOAT_EQ(tail[0], 0.95f);
    EXPECT_FLOAT_EQ(tail[2 * 4], 0.99f);
    EXPECT_FLOAT_EQ(tail[2 * 5], 0) << "a clip that is not looping ends";

    m.mix({}, out.data(), 4);
    EXPECT_EQ(m.trackedVoices(), 0u) << "voices the game dropped are forgotten";
}

}  // namespace
