// The touches a player meets around the fights in the shipped scenes: the cut into play through
// black, the day sky by the local hour, the scarecrow that watches the player, and motel
// rooms lit at random.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/render/scene_lighting.h"
#include "platform/services/device_services.h"
#include "tests/shipped/shipped_level.h"

using namespace gs;
using namespace gs::test;

namespace {

bool shown(Engine& e, const std::string& path) {
    GameObject* o = e.find(path);
    return o && o->activeInHierarchy();
}

}  // namespace

// However the briefing hands over (SKIP, or its text typed out), the picture cuts from the intro's
// flight to the player's own eyes through a moment of black.
TEST(ShippedDressing, PlayStartsOnADipToBlack) {
    for (const Campaign& c : kCampaigns) {
        for (bool skip : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (skip ? ", SKIP" : ", typed out"));
            ShippedLevel s(c, 0);
            ASSERT_TRUE(s.loaded);
            Engine& e = s.fx.e();
            s.fx.stepSeconds(1);
            EXPECT_TRUE(shown(e, "Levels/Level0/Intro"));
            EXPECT_FALSE(shown(e, "Canvas/IntroFade/Black"));
            if (skip)
                ASSERT_TRUE(s.skip());
            else
                for (int i = 0; i < 60 * 60 && !s.started(); ++i) s.fx.stepFrames(1);
            ASSERT_TRUE(s.started());
            EXPECT_FALSE(shown(e, "Levels/Level0/Intro")) << "the intro is over";
            EXPECT_TRUE(shown(e, "Canvas/IntroFade/Black")) << "the picture dips to black";
            s.fx.stepSeconds(0.5);
            EXPECT_FALSE(shown(e, "Canvas/IntroFade/Black")) << "and comes back on play";
        }
    }
}

TEST(ShippedDressing, TheDaySkyTurnsToDuskInTheEvening) {
    struct Case {
        int hour;
        const char* sky;
    };
    for (const Case& k : {Case{12, "DaySky"}, Case{17, "DaySky"}, Case{18, "DuskSky"}, Case{23, "DuskSky"}}) {
        SCOPED_TRACE(k.hour);
        ShippedLevel s(kCampaigns[0], 0);
        Engine& e = s.fx.e();
        e.service<DeviceServices>()->setLocalTime(ClockTime{k.hour, 0, 0});
        ASSERT_TRUE(e.service<SceneManager>()->loadSceneNow(kCampaigns[0].scene));
        s.fx.stepSeconds(2);
        RenderSettings* sky = renderSettings(e.activeScene());
        ASSERT_TRUE(sky && sky->skybox);
        EXPECT_EQ(sky->skybox->name, k.sky);
        const float turn = sky->skybox->getFloat("_Rotation");
        s.fx.stepSeconds(3);
        EXPECT_NEAR(sky->skybox->getFloat("_Rotation") - turn, 3, 0.1f)
            << "the clouds drift a degree a second";
    }
}

TEST(ShippedDressing, ThePumpkinFarmScarecrowTurnsToWatchThePlayer) {
    ShippedLevel s(kCampaigns[1], 0, 3);
    ASSERT_TRUE(s.loaded);
    ASSERT_TRUE(s.skip());
    GameObject* crow = s.fx.e().find("Levels/Level3/Geometry/Scarecrow");
    ASSERT_NE(crow, nullptr);
    for (Vec3 side : {Vec3(-6, 0, 0), Vec3(6, 0, 0), Vec3(0, 0, -6)}) {
        const Vec3 at = crow->transform().position() + side;
        s.player->transform().setPosition({at.x, s.player->transform().position().y, at.z});
        s.fx.stepFrames(3);
        Vec3 to = s.player->transform().position() - crow->transform().position();
        to.y = 0;
        const Vec3 facing = crow->transform().forward();
        EXPECT_GT(glm::dot(normalized(to), facing), 0.99f) << "it faces the player";
        EXPECT_NEAR(facing.y, 0, 1e-4f) << "and stays upright";
    }
}

// Each of the two rooms shows exactly one of its lit and dark windows, and over a few visits both
// looks turn up.
TEST(ShippedDressing, TheMotelLightsItsRoomsAtRandom) {
    const char* kRoom = "Levels/Level6/Geometry/Window (1)";
    std::set<bool> looks;
    ShippedLevel s(kCampaigns[1], 0, 6);
    ASSERT_TRUE(s.loaded);
    Engine& e = s.fx.e();
    for (int visit = 0; visit < 12; ++visit) {
        if (visit > 0) ASSERT_TRUE(e.service<SceneManager>()->loadSceneNow(kCampaigns[1].scene));
        s.fx.stepFrames(2);
        for (const char* room : {kRoom, "Levels/Level6/Geometry/Window (4)"}) {
            const std::string lit = room, dark = lit + " Dark";
            EXPECT_NE(shown(e, lit), shown(e, dark)) << room;
        }
        looks.insert(shown(e, kRoom));
    }
    EXPECT_EQ(looks.size(), 2u) << "lit one visit, dark another";
}
