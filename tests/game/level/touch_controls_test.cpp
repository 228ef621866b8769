/*
 * Plays a gameplay scene through simulated touches on its on-screen controls, once for each scene
 * name in the suite. The game is installed and the scene started before any control is looked up,
 * and 150 frames pass so that the gun can fire. Movement and ammunition are then compared with
 * values read just before each touch.
 */
#include <gtest/gtest.h>

#include "game/level/level_controller.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/kit/player_arsenal.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_script.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

// Gives (-1, -1) when the object is missing or has no UiRect, so a bad path does not crash here.
Vec2 centreOf(Engine& e, const std::string& path) {
    GameObject* o = e.activeScene().find(path);
    return o && o->get<UiRect>() ? o->get<UiRect>()->screenRect().center() : Vec2(-1, -1);
}

}  // namespace

// A finger on the phone's on-screen controls plays both shipped gameplay scenes: the move stick
// walks the player forward and holding the fire button spends rounds.
class TouchControls : public ::testing::TestWithParam<const char*> {};

TEST_P(TouchControls, TheStickWalksAndTheFireButtonShoots) {
    EngineFixture fx;
    Engine& e = fx.e();
    installWholeGame(e);
    ASSERT_NE(startGameplay(fx, GetParam()), nullptr);
    fx.stepFrames(150);  // the gun is drawn and ready

    GameObject* player = e.activeScene().find("Player");
    ASSERT_NE(player, nullptr);
    const std::string controls = "Canvas/HUD/TouchControls/";
    Vec2 stick = centreOf(e, controls + "MoveStick");
    Vec3 before = player->transform().position();
    Vec3 ahead = player->transform().forward();
    ASSERT_TRUE(drag(e, controls + "MoveStick", stick, stick + Vec2(0, 80), 60, 1.0f / 60));
    // Only travel along the direction faced before the drag counts; sliding sideways adds nothing
    // to the dot product.
    Vec3 walked = player->transform().position() - before;
    EXPECT_GT(glm::dot(walked, ahead), 0.5f) << "pushing the stick up walks forward";

    auto* arsenal = player->find("PlayerCamera/Pivot/Arsenal")->get<PlayerArsenal>();
    auto* gun = dynamic_cast<WeaponBehavior*>(arsenal->current());
    ASSERT_NE(gun, nullptr);
    const int rounds = gun->bulletsLeft;
    Vec2 fire = centreOf(e, controls + "FireButton");
    drag(e, controls + "FireButton", fire, fire, 40, 1.0f / 60);  // a held press, not a drag
    EXPECT_LT(gun->bulletsLeft, rounds) << "holding FIRE shoots";
}

// The suffixes are needed because test names may not contain a space, as "GamePlay NightMode"
// does.
INSTANTIATE_TEST_SUITE_P(GameplayScenes, TouchControls, ::testing::Values("GamePlay", "GamePlay NightMode"),
                         [](const auto& info) { return info.index == 0 ? "Day" : "Night"; });
