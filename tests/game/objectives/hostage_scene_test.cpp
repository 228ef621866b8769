// The hostage of day level 1, in the shipped scene: it waits until the player comes close, then
// follows.
#include <gtest/gtest.h>

#include "game/level/game_play.h"
#include "game/objectives/hostages.h"
#include "game/register_game.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/physics/character_controller.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

using namespace gs;

TEST(HostageScene, DayLevelOneHostageIsRescuedAndFollowsThePlayer) {
    test::EngineFixture fx;
    test::installWholeGame(fx.e());
    fx.e().service<SettingsStore>()->setInt(keys::SelectedLevel, 1);
    ASSERT_TRUE(fx.e().service<SceneManager>()->loadSceneNow("GamePlay"));
    GamePlay* gp = GamePlay::instance.get();
    ASSERT_NE(gp, nullptr);
    for (int i = 0; i < 60 * 40 && !gp->gamestarted; ++i) fx.stepFrames(1);
    ASSERT_TRUE(gp->gamestarted);

    GameObject* h = fx.e().find("Levels/Level1/Hostages/Hostage (1)");
    ASSERT_NE(h, nullptr);
    auto* hostage = h->get<Hostages>();
    ASSERT_NE(hostage, nullptr);
    fx.stepFrames(30);
    EXPECT_FALSE(hostage->rescue) << "nobody came near yet";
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
    EXPECT_LT(distance(h->transform().position(), player->transform().position()),
              distance(start, player->transform().position()) - 1) << "it came after the player";
}
