// Thunder over the rain: lightning first, its thunder after, near and far, from the effects stream.
#include <gtest/gtest.h>

#include "game/environment/environment.h"
#include "game/environment/thunder_storm.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/render/scene_lighting.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

// The comma expression registers the classes during static initialisation, before the first test
// body runs.
static const bool kRegistered = (registerEnvironmentClasses(), true);

// The storm is watched from outside: each frame notes whether a flash is showing, then reads the
// new log lines for thunder. That is why sound logging is switched on first.
TEST(ThunderStorm, LightningFlashesBeforeEachThunderAndTheLightComesBackAsItWas) {
    EngineFixture f;
    installAudio(f.e(), true);
    auto* audio = f.e().service<AudioSystem>();
    audio->setLogSounds(true);
    auto& lighting = f.spawn("Lighting").add<SceneLighting>();
    const Color ambient{0.1f, 0.12f, 0.2f, 1}, fog = lighting.fogColor;
    lighting.ambientLight = ambient;
    GameObject& storm = f.spawn("Thunder");
    storm.add<AudioSource>().playOnAwake = false;
    auto& thunder = storm.add<ThunderStorm>();
    thunder.nearClips = {audio->clip("thunder_near")};
    thunder.farClips = {audio->clip("thunder_far")};
    ASSERT_TRUE(thunder.nearClips[0] && thunder.farClips[0]);
    // This is a copy of the generator, so it keeps the state from before the storm while the
    // engine's own one can move on.
    const Random gameplayBefore = f.e().random();

    // lastFlash starts far in the past, so thunder with no flash before it is counted: at time 0
    // the gap is 100 s, well over 3.5.
    int near = 0, far = 0, unannounced = 0;
    double lastFlash = -100, brightest = 0;
    std::size_t seen = f.log().size();
    for (int frame = 0; frame < 60 * 400; ++frame) {
        f.stepFrames(1);
        const double now = frame / 60.0;
        if (thunder.flash() > 0) lastFlash = now;
        brightest = std::max<double>(brightest, lighting.ambientLight.b - ambient.b);
        for (; seen < f.log().size(); ++seen) {
            const std::string& line = f.log()[seen];
            const bool isNear = line == "sound \"thunder_near\" from Thunder";
            const bool isFar = line == "sound \"thunder_far\" from Thunder";
            near += isNear, far += isFar;
            // Light is quicker than sound: the flash came first, a moment or a few seconds before.
            if ((isNear || isFar) && now - lastFlash > 3.5) ++unannounced;
        }
    }
    // 400 s at 14 to 32 s apart, three in ten near.
    EXPECT_GE(near + far, 12);
    // At the longest gap 400 / 32 = 12.5, hence the floor of 12 above. The near and far split is
    // random, so its bounds are loose.
    EXPECT_GE(near, 1);
    EXPECT_GE(far, 4);
    EXPECT_EQ(unannounced, 0);
    EXPECT_GT(brightest, 0.5) << "a near strike lights the scene";
    EXPECT_EQ(thunder.flash(), 0);
    EXPECT_EQ(lighting.ambientLight, ambient);
    EXPECT_EQ(lighting.fogColor, fog);

    // The storm rolled its own dice: play's stream is where it was.
    Random gameplayAfter = f.e().random(), expected = gameplayBefore;
    // One extra draw by the storm would shift this sequence.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gameplayAfter.value(), expected.value());
}

// Strike is called directly to avoid waiting for a random one, and with no clips or audio source
// on the object. The light must be back as soon as the object is switched off, with no frame in
// between.
TEST(ThunderStorm, HiddenMidFlashItGivesTheLightBack) {
    EngineFixture f;
    installAudio(f.e(), true);
    auto& lighting = f.spawn("Lighting").add<SceneLighting>();
    const Color ambient = lighting.ambientLight;
    GameObject& storm = f.spawn("Thunder");
    auto& thunder = storm.add<ThunderStorm>();
    f.stepFrames(1);
    thunder.Strike(true);
    f.stepFrames(2);
    EXPECT_NE(lighting.ambientLight, ambient);
    storm.setActive(false);
    EXPECT_EQ(lighting.ambientLight, ambient);
}
