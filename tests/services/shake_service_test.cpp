/*
 * Steps the engine frame by frame and samples the current shake offset to check how a shake fades
 * in and out, ends by itself and keeps to its axes. The helpers reduce the samples to one peak per
 * quarter second. The last test checks the noise function by itself for range, smoothness and
 * repeatability.
 */
#include "platform/services/shake_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/services/services.h"
#include "tests/support/engine_fixture.h"

namespace gs {
namespace {

float strength(const ShakeOffset& o) {
    return glm::length(o.rotation);
}

// The largest rotation offset seen over each quarter second of `seconds`.
std::vector<float> peaks(test::EngineFixture& e, ShakeService& shake, double seconds) {
    std::vector<float> out;
    // Rounded, because a quotient just below a whole number would lose a frame if cut off. At 60
    // frames a second this gives 15.
    int perBin = static_cast<int>(std::lround(0.25 / e.frameTime()));
    int bins = static_cast<int>(std::lround(seconds / 0.25));
    for (int b = 0; b < bins; ++b) {
        float peak = 0;
        for (int i = 0; i < perBin; ++i) {
            e.stepFrames(1);
            // Takes the peak because the offset swings through zero, and a single sample could be
            // tiny in the middle of a strong shake.
            peak = std::max(peak, strength(shake.currentOffset()));
        }
        out.push_back(peak);
    }
    return out;
}

TEST(ShakeService, FadesInThenOutAndEndsByItself) {
    test::EngineFixture e;
    installServices(e.e(), true);
    auto& shake = *e.e().service<ShakeService>();
    EXPECT_EQ(strength(shake.currentOffset()), 0);

    // One second in and one second out make 2 s, so of the ten quarter seconds sampled the last
    // two must be still.
    shake.shakeOnce(7, 1.5f, 1, 1);
    auto p = peaks(e, shake, 2.5);
    ASSERT_EQ(p.size(), 10u);
    // Quarter seconds 0-3 fade in, 4-7 fade out; the strongest is around the turn at 1 s.
    EXPECT_LT(p[0], p[3]);
    EXPECT_LT(p[7], p[4]);
    float top = *std::max_element(p.begin(), p.end());
    // A loose lower bound of 2.1, since noise need not come near the full magnitude during one
    // shake.
    EXPECT_GT(top, 7 * 0.3f);
    // With 7 on all three axes the length is 7 x sqrt(3), about 12.1.
    EXPECT_LE(top, 7 * std::sqrt(3.0f));  // each axis at most the magnitude
    EXPECT_EQ(p[8], 0);
    EXPECT_EQ(p[9], 0);
    EXPECT_EQ(shake.activeCount(), 0u);
    EXPECT_EQ(glm::length(shake.currentOffset().position), 0);
}

TEST(ShakeService, OffsetsFollowTheirInfluenceAxes) {
    test::EngineFixture e;
    auto& shake = e.e().install(std::make_unique<ShakeService>(e.e()));
    // Two equal shakes run side by side. Both move x by 0.5 for each 1 of rotation, so their sum
    // keeps that ratio too.
    shake.shakeOnce(4, 2, 0.5f, 0.5f, {0.5f, 0, 0}, {1, 0, 0});
    shake.shakeOnce(4, 2, 0.5f, 0.5f, {0.5f, 0, 0}, {1, 0, 0});
    EXPECT_EQ(shake.activeCount(), 2u);
    float seen = 0;
    for (int i = 0; i < 60; ++i) {
        e.stepFrames(1);
        ShakeOffset o = shake.currentOffset();
        EXPECT_EQ(o.position.y, 0);
        EXPECT_EQ(o.position.z, 0);
        EXPECT_EQ(o.rotation.z, 0);
        EXPECT_NEAR(o.position.x, 0.5f * o.rotation.x, 1e-5f);
        seen = std::max(seen, std::abs(o.rotation.x));
    }
    EXPECT_GT(seen, 0.5f);
    // The fades last 0.5 + 0.5 = 1 s; two spare frames avoid depending on the exact frame in which
    // the shakes are dropped.
    e.stepFrames(2);
    EXPECT_EQ(shake.activeCount(), 0u);
}

TEST(GradientNoise, IsSmoothBoundedAndRepeatable) {
    float previous = gradientNoise(0);
    for (int i = 1; i < 2000; ++i) {
        // Runs up to 19.99 in steps of 0.01, crossing the whole numbers where gradient noise joins
        // its cells.
        float x = i * 0.01f;
        float v = gradientNoise(x);
        EXPECT_LE(std::abs(v), 1.0f);
        EXPECT_LT(std::abs(v - previous), 0.1f) << x;  // no jumps between close inputs
        EXPECT_EQ(v, gradientNoise(x));
        previous = v;
    }
}

}  // namespace
}  // namespace gs
