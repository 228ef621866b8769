// However the briefing ends, play starts with the chosen gun in the player's hands, in both
// campaigns and with every gun of the list.
#include <gtest/gtest.h>

#include <functional>

#include "game/camera/camera_animation.h"
#include "tests/shipped/shipped_level.h"

using namespace gs;
using namespace gs::test;

namespace {

CameraAnimation* introCamera(ShippedLevel& s) {
    GameObject* o = s.fx.e().find("Levels/Level0/Intro/IntroCamera");
    return o ? o->get<CameraAnimation>() : nullptr;
}

struct Way {
    const char* name;
    bool (*into)(ShippedLevel&);  // false: this way does not exist in the campaign
};

const Way kWays[] = {
    // The typed briefing runs out and its own delay starts play.
    {"typed to the end",
     [](ShippedLevel& s) {
         s.stepUntil(&ShippedLevel::started, 60);
         return true;
     }},
    {"SKIP", [](ShippedLevel& s) { return s.skip(); }},
    // The intro's flight reaches its last point, before the typing is done.
    {"intro camera's end",
     [](ShippedLevel& s) {
         s.fx.stepSeconds(0.5);
         CameraAnimation* intro = introCamera(s);
         if (!intro || intro->onEndSccen.empty()) return false;
         intro->onEndSccen.invoke();
         s.fx.stepFrames(2);
         return true;
     }},
    // The intro's own skip operation, as a scene button or event calls it.
    {"intro camera's skip",
     [](ShippedLevel& s) {
         s.fx.stepSeconds(0.5);
         CameraAnimation* intro = introCamera(s);
         if (!intro) return false;
         callOperation(*intro, "Skip");
         s.fx.stepFrames(2);
         return true;
     }},
};

}  // namespace

TEST(WaysIntoPlay, EveryWayEndsWithTheChosenGunDrawn) {
    for (const Campaign& c : kCampaigns) {
        for (const Way& way : kWays) {
            for (int gun = 0; gun < kGuns; ++gun) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << way.name << ", gun " << gun);
                ShippedLevel s(c, gun);
                ASSERT_TRUE(s.loaded);
                s.fx.stepSeconds(0.4);
                EXPECT_FALSE(s.weaponCamera->enabled()) << "the briefing puts the gun away";
                bool exists = way.into(s);
                if (!exists) {
                    EXPECT_FALSE(c.introEndStartsPlay) << "the night intro hands over at its end";
                    break;
                }
                ASSERT_TRUE(s.started());
                s.fx.stepSeconds(1);
                EXPECT_TRUE(s.gunDrawn(gun));
                EXPECT_FALSE(s.fx.e().find("Canvas/ObjectivePanel")->activeSelf());
            }
        }
    }
}
