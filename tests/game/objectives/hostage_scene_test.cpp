// The hostage of day level 1, in the shipped scene: it waits until the player comes close, then
// follows.
#include <gtest/gtest.h>

#include <cmath>

#include "game/level/game_play.h"
#include "game/objectives/hostages.h"
#include "game/register_game.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/input/virtual_controls.h"
#include "platform/kit/look_controller.h"
#include "platform/physics/character_controller.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

using namespace gs;

TEST(HostageScene, DayLevelOneHostageIsRescuedAndFollowsThePlayer) {
    test::EngineFixture fx;
    test::installWholeGame(fx.e());
    // Stored before the scene loads, so that level 1 and its hostage are the ones in play.
    fx.e().service<SettingsStore>()->setInt(keys::SelectedLevel, 1);
    ASSERT_TRUE(fx.e().service<SceneManager>()->loadSceneNow("GamePlay"));
    GamePlay* gp = GamePlay::instance.get();
    ASSERT_NE(gp, nullptr);
    // Waits at most 2400 frames for play to begin; a start that does not come then fails the next
    // assertion instead of hanging the run.
    for (int i = 0; i < 60 * 40 && !gp->gamestarted; ++i) fx.stepFrames(1);
    ASSERT_TRUE(gp->gamestarted);

    GameObject* h = fx.e().find("Levels/Level1/Hostages/Hostage (1)");
    ASSERT_NE(h, nullptr);
    auto* hostage = h->get<Hostages>();
    ASSERT_NE(hostage, nullptr);
    fx.stepFrames(30);
    EXPECT_FALSE(hostage->rescue) << "nobody came near yet";
    // A fixed reference for both player positions below, since the hostage itself moves once
    // rescued.
    Vec3 start = h->transform().position();

    GameObject* player = fx.e().findWithTag("Player");
    ASSERT_NE(player, nullptr);
    Vec3 near = start + Vec3{0, 1.05f, -2};
    player->transform().setPosition(near);
    fx.stepFrames(2);
    EXPECT_TRUE(hostage->rescue);
    player->transform().setPosition(start + Vec3{0, 1.05f, -12});  // walk off; the hostage follows
    fx.stepSeconds(3);
    EXPECT_EQ(hostage->state, Hostages::State::CHASE);
    // Had it stayed at its start, the hostage would be about 12 units from the player; it must
    // have closed more than 1 of them.
    EXPECT_LT(distance(h->transform().position(), player->transform().position()),
              distance(start, player->transform().position()) - 1)
        << "it came after the player";
}

// Shot by the player, the hostage of day level 1 is hurt: its health bar comes up on screen for a
// few seconds after each hit, and the fourth hit kills it.
TEST(HostageScene, DayLevelOneHostageShotByThePlayerIsHurtAndShowsItsHealth) {
    test::EngineFixture fx;
    test::installWholeGame(fx.e());
    fx.e().service<SettingsStore>()->setInt(keys::SelectedLevel, 1);
    ASSERT_NE(test::startGameplay(fx, "GamePlay"), nullptr);
    GameObject* h = fx.e().find("Levels/Level1/Hostages/Hostage (1)");
    ASSERT_NE(h, nullptr);
    auto* hostage = h->get<Hostages>();
    GameObject* bar = hostage->EnemyHealthBar.get();
    ASSERT_NE(bar, nullptr);
    auto* look = fx.e().findObjectOfType<LookController>();
    GameObject* player = fx.e().findWithTag("Player");
    ASSERT_TRUE(look && player);
    auto& controls = *fx.e().service<VirtualControls>();
    // Fires one shot. Position and angles are set again on 60 frames in a row, so the aim keeps up
    // with a hostage that moves in the meantime.
    auto shoot = [&] {
        for (int i = 0; i < 60; ++i) {  // six metres off, at its chest
            Vec3 at = h->transform().position() + Vec3(0, 0, -6);
            player->transform().setPosition({at.x, player->transform().position().y, at.z});
            Vec3 d = h->transform().position() + Vec3(0, 1.1f, 0) - look->transform().position();
            // Yaw runs from +z toward +x and pitch is positive upward: d = {0, -0.6, 6} gives yaw
            // 0 and pitch about -5.7 degrees.
            look->setAngles(glm::degrees(std::atan2(d.x, d.z)),
                            glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))));
            fx.stepFrames(1);
        }
        // Held for one frame and released for one, so that the next call counts as a new press.
        controls.setButton("Fire", true);
        fx.stepFrames(1);
        controls.setButton("Fire", false);
        fx.stepFrames(1);
    };
    EXPECT_FALSE(bar->activeSelf());
    shoot();
    // Relies on the hostage starting at 100 health; the damage is read from the hostage, so a
    // retuned value still passes here.
    EXPECT_EQ(hostage->health, 100 - hostage->getDamage) << "the shot hurt it";
    // Checked through the hierarchy, as a bar that is active itself can still be hidden by an
    // inactive parent.
    ASSERT_TRUE(bar->activeInHierarchy()) << "its health bar shows";
    auto* slider = bar->child(0)->get<Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), static_cast<float>(hostage->health));
    auto* canvas = bar->get<Canvas>();
    ASSERT_TRUE(canvas && canvas->isScreenSpace()) << "drawn on the screen, where it can be read";
    fx.stepSeconds(3.5f);
    EXPECT_FALSE(bar->activeSelf()) << "and goes away after a few seconds";
    // Three more shots make four in total. The loop stops at death because shoot reads the
    // hostage's transform, and a dead hostage is removed from the scene a few seconds later.
    for (int i = 0; i < 3 && hostage->alive; ++i) shoot();
    EXPECT_FALSE(hostage->alive) << "the fourth hit kills it";
}
