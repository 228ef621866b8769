// A walker's feet: a step every stride on the ground's own sound, heard only near the listener.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/kit/footsteps.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

// Walks the same path over different floors and with the listener at different distances, then
// reads the steps back from the sound log.
TEST(Footsteps, AWalkerStepsEveryStrideOnItsGroundAndOnlyWithinEarshot) {
    const struct {
        const char* name;
        Surface ground;
        float listenerAway;  // metres
        const char* heard;   // the clip of every step, or null for silence
    } cases[] = {
        {"on boards, close by", Surface::Wood, 5, "wood"},
        {"on metal, close by", Surface::Metal, 5, "metal"},
        {"on boards, out of earshot", Surface::Wood, 30, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case starts with an empty log, so steps from an earlier case are
        // not counted again.
        EngineFixture f;
        installPhysics(f.e());
        installAudio(f.e(), true);
        // Without this the sounds would leave no lines in the log to count.
        f.e().service<AudioSystem>()->setLogSounds(true);
        auto& floor = f.spawn("Floor").add<BoxCollider>();
        floor.size = {40, 1, 40};
        floor.surface = c.ground;
        floor.transform().setPosition({0, -0.5f, 0});
        f.spawn("Ear").add<AudioListener>().transform().setPosition({c.listenerAway, 1, 0});
        GameObject& walker = f.spawn("Walker");
        walker.transform().setPosition({0, 1, 0});
        walker.add<AudioSource>().playOnAwake = false;
        auto& feet = walker.add<Footsteps>();
        // Each clip has its own name, and that name is what the log shows, so a step on the wrong
        // ground's sound is caught.
        feet.woodStep = std::make_shared<AudioClip>(AudioClip{"wood", 22050, std::vector<float>(2000, 0.1f)});
        feet.metalStep =
            std::make_shared<AudioClip>(AudioClip{"metal", 22050, std::vector<float>(2000, 0.1f)});
        feet.dirtStep = std::make_shared<AudioClip>(AudioClip{"dirt", 22050, std::vector<float>(2000, 0.1f)});
        feet.stride = 0.5f;
        // The listener distances of 5 and 30 lie on either side of this range.
        feet.hearingRange = 15;
        f.stepFrames(2);
        f.stepSeconds(1);
        // A second at rest must add no steps, so they come from distance covered and not from
        // time.
        EXPECT_EQ(feet.steps(), 0) << "standing still";
        // The first pass leaves the walker where it stands, so 59 moves of 0.05 cover 2.95 m. At a
        // stride of 0.5 that makes 5 full strides, with the sixth just short.
        for (int i = 0; i < 60; ++i) {  // 3 m in a second
            walker.transform().setPosition({0, 1, i * 0.05f});
            f.stepFrames(1);
        }
        int heard = 0;
        for (const auto& line : f.log())
            if (line.starts_with("sound \"")) {
                ++heard;
                // Every sound line has to name the expected clip. In the silent case any such line
                // fails here as well as in the count.
                EXPECT_EQ(line, std::string("sound \"") + (c.heard ? c.heard : "") + "\" from Walker");
            }
        EXPECT_EQ(heard, c.heard ? 5 : 0);
    }
}
