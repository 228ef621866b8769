// The sky by the local clock and its turn; the rain's slant and its follower.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "game/environment/environment.h"
#include "game/environment/rain_direction.h"
#include "game/environment/rain_follow.h"
#include "game/environment/sky_box_generic.h"
#include "platform/render/camera.h"
#include "platform/render/scene_lighting.h"
#include "platform/services/device_services.h"
#include "tests/support/engine_fixture.h"

using namespace gs;
using gs::test::EngineFixture;

// Delayed calls and scene files find the classes through the registry.
static const bool kRegistered = (registerEnvironmentClasses(), true);

namespace {

struct SkyRig {
    explicit SkyRig(float frameTime = 1.0f / 60.0f) : f(frameTime) {
        device = &f.e().install<DeviceServices>(std::make_unique<HeadlessDeviceServices>(f.e()));
        lighting = &f.spawn("Lighting").add<SceneLighting>();
    }
    // Built dormant so the fields are in place before it comes to life.
    SkyBoxGeneric& sky(std::function<void(SkyBoxGeneric&)> setUp = {}) {
        GameObject& o = f.scene().createDormant("Sky");
        auto& s = o.add<SkyBoxGeneric>();
        s.dayMat = day;
        s.nightMat = night;
        if (setUp) setUp(s);
        f.e().activateCreated(o);
        return s;
    }
    EngineFixture f;
    DeviceServices* device = nullptr;
    SceneLighting* lighting = nullptr;
    MaterialRef day = std::make_shared<Material>("Sky"), night = std::make_shared<Material>("Sky");
};

}  // namespace

TEST(SkyBoxGeneric, EveningHoursGetTheNightSky) {
    const struct {
        int hour, minute;
        bool night;
    } cases[] = {{17, 59, false}, {18, 0, true}, {23, 59, true}, {0, 0, false}, {12, 30, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        SkyRig rig;
        rig.device->setLocalTime(ClockTime{c.hour, c.minute, 0});
        rig.sky();
        rig.f.stepFrames(1);
        EXPECT_EQ(rig.lighting->skybox, c.night ? rig.night : rig.day);
    }
}

TEST(SkyBoxGeneric, ContinuousCheckChoosesOneFrameAfterStart) {
    SkyRig rig;
    rig.device->setLocalTime(ClockTime{20, 0, 0});
    rig.sky([](SkyBoxGeneric& s) { s.allowContinousCheck = true; });
    rig.f.stepFrames(1);
    EXPECT_EQ(rig.lighting->skybox, nullptr);
    rig.f.stepFrames(1);
    EXPECT_EQ(rig.lighting->skybox, rig.night);
}

TEST(SkyBoxGeneric, TurnGoesOneDegreePerGameSecondAndWraps) {
    const struct {
        bool restart;
        float from, after;  // one 0.25 s frame later
    } cases[] = {
        {false, 100, 100.25f},
        {false, 359.9f, -360},  // without restart the turn runs from -360 up to 360
        {false, -360, -359.75f},
        {true, 359.9f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.restart ? " restart" : ""));
        SkyRig rig(0.25f);
        rig.device->setLocalTime(ClockTime{9, 0, 0});
        auto& sky = rig.sky([&](SkyBoxGeneric& s) {
            s.useSkyRotation = true;
            s.useSkyRestart = c.restart;
            s.rotaionValue = c.from;
        });
        rig.f.stepFrames(1);
        EXPECT_NEAR(sky.rotaionValue, c.after, 1e-3f);
        EXPECT_NEAR(rig.day->getFloat("_Rotation"), c.after, 1e-3f);
    }
}

TEST(RainDirection, ClosesFivePercentOfTheGapEachFrame) {
    EngineFixture f;
    auto& rain = f.spawn("RainDirection").add<RainDirection>();
    f.stepFrames(1);
    EXPECT_FLOAT_EQ(rain.currentAngle, 90);
    EXPECT_NEAR(rain.transform().forward().y, -1, 1e-5f);  // 90 degrees: straight down

    rain.pickAngle2();
    const float expected[] = {87.75f, 85.6125f};
    for (float angle : expected) {
        f.stepFrames(1);
        EXPECT_NEAR(rain.currentAngle, angle, 1e-4f);
        EXPECT_NEAR(glm::degrees(std::asin(-rain.transform().forward().y)), angle, 1e-2f);
        EXPECT_GT(rain.transform().forward().z, 0);  // slants forward as it leaves the vertical
        EXPECT_NEAR(rain.transform().forward().x, 0, 1e-6f);
    }
    rain.pickAngle1();
    f.stepFrames(1);
    EXPECT_NEAR(rain.currentAngle, 85.6125f + (90 - 85.6125f) * 0.05f, 1e-4f);
}

TEST(RainFollow, KeepsTheRainAtItsLocalOffsetAndDoesNothingWithoutOne) {
    EngineFixture f;
    GameObject& follower = f.spawn("Player");
    follower.transform().setPosition({1, 0, 0});
    follower.transform().setRotation(angleAxis(90, vec3::up));
    follower.transform().setLocalScale({2, 2, 2});
    auto& follow = follower.add<RainFollow>();
    follow.offset = {0, 4, 1};
    GameObject& rain = f.spawn("RainRoot");
    follow.rainRoot = &rain;
    f.stepFrames(1);
    // Scaled to (0, 8, 2), turned a quarter about y to (2, 8, 0), then moved by (1, 0, 0).
    EXPECT_NEAR(rain.transform().position().x, 3, 1e-4f);
    EXPECT_NEAR(rain.transform().position().y, 8, 1e-4f);
    EXPECT_NEAR(rain.transform().position().z, 0, 1e-4f);

    follow.rainRoot = nullptr;
    follower.transform().setPosition({10, 0, 0});
    f.stepFrames(2);
    EXPECT_NEAR(rain.transform().position().x, 3, 1e-4f);
}

// The rain goes where the view is: a follower on a camera that is on leads over the player's, the
// camera drawn on top leads over the others, and when it goes off the rain comes back to the player.
TEST(RainFollow, TheFollowerOnTheCameraOnScreenLeads) {
    EngineFixture f;
    GameObject& rain = f.spawn("RainRoot");
    GameObject& player = f.spawn("Player");
    player.transform().setPosition({0, 0, 0});
    player.add<RainFollow>().rainRoot = &rain;
    GameObject& intro = f.spawn("IntroCamera");
    intro.transform().setPosition({50, 0, 0});
    intro.add<Camera>().depth = 2;
    intro.add<RainFollow>().rainRoot = &rain;
    GameObject& blast = f.spawn("BlastCamera");
    blast.setActive(false);
    blast.transform().setPosition({-50, 0, 0});
    blast.add<Camera>().depth = 3;
    blast.add<RainFollow>().rainRoot = &rain;
    // The player's follower switched on last (as scene loading may order it): the camera leads all
    // the same.
    player.setActive(false);
    player.setActive(true);
    f.stepFrames(1);
    EXPECT_NEAR(rain.transform().position().x, 50, 1e-4f);
    blast.setActive(true);
    f.stepFrames(1);
    EXPECT_NEAR(rain.transform().position().x, -50, 1e-4f) << "the camera drawn on top";
    blast.setActive(false);
    intro.setActive(false);
    f.stepFrames(1);
    EXPECT_NEAR(rain.transform().position().x, 0, 1e-4f) << "back to the player";
}
