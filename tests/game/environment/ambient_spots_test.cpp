// The sounds of a place that come and go: at random moments within their bounds, from either
// side, never the same twice running, from the effects stream.
#include <gtest/gtest.h>

#include <map>

#include "game/environment/ambient_spots.h"
#include "game/environment/environment.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

// The comma expression runs the registration during static initialisation and then yields true.
static const bool kRegistered = (registerEnvironmentClasses(), true);

TEST(AmbientSpots, ComeAtRandomWithinTheirBoundsFromEitherSideNeverTheSameTwiceRunning) {
    EngineFixture f;
    installAudio(f.e(), true);
    auto* audio = f.e().service<AudioSystem>();
    // The fixture's log is the test's only record of what was played, so sounds have to be logged.
    audio->setLogSounds(true);
    GameObject& place = f.spawn("Spots");
    auto& source = place.add<AudioSource>();
    source.playOnAwake = false;
    auto& spots = place.add<AmbientSpots>();
    for (const char* name : {"crow", "bell", "dog"})
        spots.clips.push_back(
            std::make_shared<AudioClip>(AudioClip{name, 22050, std::vector<float>(100, 0.1f)}));
    spots.minInterval = 4, spots.maxInterval = 8;
    // A copy of the generator's state. At the end, it and a second copy each draw one value, and
    // these match if nothing drew from the engine's own generator meanwhile.
    const Random gameplayBefore = f.e().random();

    std::vector<std::pair<double, std::string>> heard;
    bool left = false, right = false;
    // Index of the first unread log line, kept across frames so that each sound is counted once,
    // with the pan it had in that frame.
    std::size_t seen = 0;
    for (int frame = 0; frame < 60 * 300; ++frame) {
        f.stepFrames(1);
        for (; seen < f.log().size(); ++seen) {
            heard.emplace_back(frame / 60.0, f.log()[seen]);
            left = left || source.panStereo < -0.1f, right = right || source.panStereo > 0.1f;
        }
    }
    // In 300 seconds, gaps of 8 allow at least 37 sounds and gaps of 4 at most 76.
    ASSERT_GE(heard.size(), 300u / 8);
    EXPECT_LE(heard.size(), 300u / 4 + 1);
    std::map<std::string, int> count;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        ++count[heard[i].second];
        if (i == 0) continue;
        // Times are whole frames, so a gap may be off by one frame, about 0.017 s.
        const double gap = heard[i].first - heard[i - 1].first;
        EXPECT_GE(gap, 4 - 0.02);
        EXPECT_LE(gap, 8 + 0.02);
        EXPECT_NE(heard[i].second, heard[i - 1].second);
    }
    EXPECT_EQ(count.size(), 3u) << "every sound of the place comes by";
    EXPECT_TRUE(left && right);
    Random gameplayAfter = f.e().random(), expected = gameplayBefore;
    EXPECT_EQ(gameplayAfter.value(), expected.value()) << "play's stream is untouched";
}
