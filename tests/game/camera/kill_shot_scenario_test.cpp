// The game's signature moment on the shipped day scene, through the player's own controls: zoom,
// aim at a zombie's head box, fire; the kill bullet flies in slow motion, pays the head-shot
// bonus, kills, and play resumes at normal speed.
#include <gtest/gtest.h>

#include <cmath>

#include "game/level/game_play.h"
#include "game/register_game.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "game/weapons/weapon_behavior.h"
#include "platform/input/virtual_controls.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/enemy_damage.h"
#include "platform/kit/first_person_player.h"
#include "platform/kit/look_controller.h"
#include "platform/kit/player_arsenal.h"
#include "platform/physics/physics_world.h"
#include "platform/platform.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

using namespace gs;

TEST(KillShotScenario, ZoomAimAtAHeadBoxAndFireOnTheDayScene) {
    test::EngineFixture fx;
    test::installWholeGame(fx.e());
    SettingsStore& store = *fx.e().service<SettingsStore>();
    ASSERT_NE(test::startGameplay(fx, "GamePlay"), nullptr) << "the briefing hands over to play";

    GameObject* head = fx.e().find("Levels/Level0/Zombies/Zombie (1)/Head");
    ASSERT_NE(head, nullptr);
    auto* look = fx.e().findObjectOfType<LookController>();
    ASSERT_NE(look, nullptr);
    auto& controls = *fx.e().service<VirtualControls>();
    auto aim = [&] {
        Vec3 eye = look->transform().position();
        Vec3 d = head->transform().position() - eye;
        float yaw = glm::degrees(std::atan2(d.x, d.z));
        float pitch = glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z)));
        look->setAngles(yaw, pitch);
    };

    controls.setButton("Zoom", true);
    fx.stepFrames(1);
    controls.setButton("Zoom", false);
    for (int i = 0; i < 90; ++i) {  // the weapon is readied and the zoom settles
        aim();
        fx.stepFrames(1);
    }
    aim();
    controls.setButton("Fire", true);
    fx.stepFrames(1);
    controls.setButton("Fire", false);
    EXPECT_TRUE(GameManager::Instance().isBulletFired) << "the head box hands the shot to the kill bullet";
    float slowest = fx.e().clock().timeScale;
    for (int i = 0; i < 60 * 20 && (GameManager::Instance().isBulletFired || fx.e().clock().timeScale < 1);
         ++i) {
        slowest = std::min(slowest, fx.e().clock().timeScale);
        fx.stepFrames(1);
    }
    EXPECT_LT(slowest, 0.1f) << "the world slowed down while the bullet flew";
    EXPECT_EQ(store.getInt(keys::HeadShots), 100) << "the bullet paid its head-shot bonus";
    EXPECT_GE(GameManager::Instance().enemiesDied, 1) << "the zombie died";
    EXPECT_FLOAT_EQ(fx.e().clock().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(fx.e().clock().fixedDeltaTime, 0.02f);
    EXPECT_FALSE(GameManager::Instance().isBulletFired);
}

// A body shot on the last zombie standing hands over to the kill bullet too; the bullet brings
// the shot's damage, and a zombie that lives through it walks on instead of staying frozen.
TEST(KillShotScenario, TheLastZombieHitInTheBodyTakesTheBulletAndIsNotLeftFrozen) {
    test::EngineFixture fx;
    test::installWholeGame(fx.e());
    ASSERT_NE(test::startGameplay(fx, "GamePlay"), nullptr);
    GameManager& gm = GameManager::Instance();
    gm.enemiesDied = gm.totalEnemies - 1;  // one zombie left to kill

    GameObject* zombie = fx.e().find("Levels/Level0/Zombies/Zombie (1)");
    ASSERT_NE(zombie, nullptr);
    auto* agent = zombie->get<EnemyAgent>();
    auto* damage = zombie->get<EnemyDamage>();
    GameObject* player = fx.e().find("Player");
    auto* look = fx.e().findObjectOfType<LookController>();
    auto& controls = *fx.e().service<VirtualControls>();
    const float walk = agent->walkSpeed, run = agent->runSpeed;
    auto aim = [&] {  // five metres off, at the middle of its body
        Vec3 back = zombie->transform().position() - Vec3(0, 0, 5);
        player->transform().setPosition({back.x, player->transform().position().y, back.z});
        Vec3 d = zombie->transform().position() + Vec3(0, 0.8f, 0) - look->transform().position();
        look->setAngles(glm::degrees(std::atan2(d.x, d.z)),
                        glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))));
    };
    for (int i = 0; i < 90; ++i) {
        aim();
        fx.stepFrames(1);
    }
    const float hitPoints = damage->hitPoints;
    controls.setButton("Fire", true);
    fx.stepFrames(1);
    controls.setButton("Fire", false);
    ASSERT_TRUE(gm.isBulletFired) << "the last zombie hands the shot to the kill bullet";
    for (int i = 0; i < 60 * 20 && (gm.isBulletFired || fx.e().clock().timeScale < 1); ++i) fx.stepFrames(1);
    ASSERT_FALSE(gm.isBulletFired);
    EXPECT_LT(damage->hitPoints, hitPoints) << "the bullet brought the shot's damage";
    ASSERT_GT(damage->hitPoints, 0) << "a body shot does not kill this zombie outright";
    EXPECT_EQ(agent->walkSpeed, walk) << "it walks on";
    EXPECT_EQ(agent->runSpeed, run);
}
