// The game's signature moment on the shipped day scene, through the player's own controls: zoom,
// aim at a zombie's head box, fire; the kill bullet flies in slow motion, pays the head-shot
// bonus, kills, and play resumes at normal speed.
#include <gtest/gtest.h>

#include <cmath>

#include "game/camera/bullet_slow_motion.h"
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
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/platform.h"
#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "platform/render/renderer.h"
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
    auto* backend = dynamic_cast<NullRenderBackend*>(&fx.e().service<Renderer>()->backend());
    ASSERT_NE(backend, nullptr);
    backend->keepPasses = true;
    float slowest = fx.e().clock().timeScale;
    int chased = 0;  // frames the bullet's camera alone was drawn on the screen
    for (int i = 0; i < 60 * 20 && (GameManager::Instance().isBulletFired || fx.e().clock().timeScale < 1);
         ++i) {
        slowest = std::min(slowest, fx.e().clock().timeScale);
        fx.stepFrames(1);
        std::vector<std::string> onScreen;
        for (const CameraPass& p : backend->lastPasses())
            if (!p.target) onScreen.push_back(p.camera->gameObject().name());
        if (onScreen == std::vector<std::string>{"BulletCam"}) ++chased;
    }
    EXPECT_GT(chased, 10)
        << "the bullet's camera hides the player's and the gun's, which are not drawn under it";
    EXPECT_LT(slowest, 0.1f) << "the world slowed down while the bullet flew";
    EXPECT_EQ(store.getInt(keys::HeadShots), 100) << "the bullet paid its head-shot bonus";
    EXPECT_GE(GameManager::Instance().enemiesDied, 1) << "the zombie died";
    EXPECT_FLOAT_EQ(fx.e().clock().timeScale, 1.0f);
    EXPECT_FLOAT_EQ(fx.e().clock().fixedDeltaTime, 0.02f);
    EXPECT_FALSE(GameManager::Instance().isBulletFired);
}

// The last zombie of day level 0, with the player standing five metres from it on the side
// `from` points to, looking at the middle of its body.
struct LastZombieShot {
    test::EngineFixture fx;
    GameObject* zombie = nullptr;
    GameObject* player = nullptr;
    LookController* look = nullptr;
    Vec3 from{0, 0, -1};
    float aimHeight = 0.8f;  // the middle of the body; 1.62 is the head box

    explicit LastZombieShot(Vec3 side = {0, 0, -1}, int gun = 0) : from(side) {
        test::installWholeGame(fx.e());
        GameManager::Instance().GunNum = gun;
        fx.e().service<SettingsStore>()->setInt(keys::gun(gun), 1);
        started = test::startGameplay(fx, "GamePlay") != nullptr;
        GameManager& gm = GameManager::Instance();
        gm.enemiesDied = gm.totalEnemies - 1;  // one zombie left to kill
        zombie = fx.e().find("Levels/Level0/Zombies/Zombie (1)");
        player = fx.e().find("Player");
        look = fx.e().findObjectOfType<LookController>();
    }
    bool ready() const { return started && zombie && player && look; }
    void aim() {
        Vec3 at = zombie->transform().position() + from * 5.0f;
        player->transform().setPosition({at.x, player->transform().position().y, at.z});
        Vec3 d = zombie->transform().position() + Vec3(0, aimHeight, 0) - look->transform().position();
        look->setAngles(glm::degrees(std::atan2(d.x, d.z)),
                        glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))));
    }
    void fire() {
        for (int i = 0; i < 90; ++i) {  // the weapon is readied
            aim();
            fx.stepFrames(1);
        }
        auto& controls = *fx.e().service<VirtualControls>();
        controls.setButton("Fire", true);
        fx.stepFrames(1);
        controls.setButton("Fire", false);
    }
    BulletSlowMotion* bullet() { return fx.e().findObjectOfType<BulletSlowMotion>(); }
    bool flying() { return GameManager::Instance().isBulletFired || fx.e().clock().timeScale < 1; }

private:
    bool started = false;
};

// A body shot on the last zombie standing hands over to the kill bullet too; the bullet flies
// to the middle of the body, not to the feet where the zombie's pivot is, and kills it.
TEST(KillShotScenario, TheLastZombieHitInTheBodyTakesTheBulletToItsMiddleAndDies) {
    LastZombieShot shot;
    ASSERT_TRUE(shot.ready());
    auto* damage = shot.zombie->get<EnemyDamage>();
    shot.fire();
    ASSERT_TRUE(GameManager::Instance().isBulletFired) << "the last zombie hands the shot to the kill bullet";
    float aimHeight = -1;
    for (int i = 0; i < 60 * 20 && shot.flying(); ++i) {
        if (BulletSlowMotion* b = shot.bullet(); b && aimHeight < 0)
            if (GameObject* at = b->lookingPoint.get())
                aimHeight = at->transform().position().y - shot.zombie->transform().position().y;
        shot.fx.stepFrames(1);
    }
    EXPECT_NEAR(aimHeight, 0.7f, 0.1f) << "the bullet flew at the middle of the body";
    EXPECT_TRUE(damage->dead()) << "the kill bullet kills";
    EXPECT_GE(GameManager::Instance().enemiesDied, GameManager::Instance().totalEnemies);
    EXPECT_FALSE(GameManager::Instance().isBulletFired);
}

// A kill bullet that never reaches its zombie lets it go: left frozen it would stand there for
// the rest of the level.
TEST(KillShotScenario, AZombieTheKillBulletMissesIsNotLeftFrozen) {
    LastZombieShot shot;
    ASSERT_TRUE(shot.ready());
    auto* agent = shot.zombie->get<EnemyAgent>();
    const float walk = agent->walkSpeed, run = agent->runSpeed;
    shot.fire();
    ASSERT_TRUE(GameManager::Instance().isBulletFired);
    for (auto* c : shot.zombie->getAllInChildren<Collider>(true)) c->setEnabled(false);  // nothing to hit
    for (int i = 0; i < 60 * 20 && shot.flying(); ++i) shot.fx.stepFrames(1);
    ASSERT_FALSE(GameManager::Instance().isBulletFired);
    EXPECT_FALSE(shot.zombie->get<EnemyDamage>()->dead());
    EXPECT_EQ(agent->walkSpeed, walk) << "it walks on";
    EXPECT_EQ(agent->runSpeed, run);
}

// Whichever way the player faces, the chase camera rides behind the bullet with the zombie in
// front of it, and the bullet is a slug along its flight line, not a pill across the view.
TEST(KillShotScenario, TheChaseCameraKeepsTheZombieInViewWhicheverWayThePlayerFaces) {
    const Vec3 sides[] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-0.7f, 0, 0.7f}};
    for (Vec3 side : sides) {
        SCOPED_TRACE("player on the side " + std::to_string(side.x) + ", " + std::to_string(side.z));
        LastZombieShot shot(side);
        ASSERT_TRUE(shot.ready());
        shot.fire();
        ASSERT_TRUE(GameManager::Instance().isBulletFired);
        GameObject* camObj = shot.fx.e().find("BulletCam");
        ASSERT_NE(camObj, nullptr);
        int framesSeen = 0, framesInView = 0;
        for (int i = 0; i < 60 * 20 && shot.flying(); ++i) {
            shot.fx.stepFrames(1);
            BulletSlowMotion* b = shot.bullet();
            if (!b || b->gothit || !camObj->activeInHierarchy()) continue;
            GameObject* model = b->Bullet.get();
            ASSERT_NE(model, nullptr);
            GameObject* slug = model->child(0);
            ASSERT_NE(slug, nullptr);
            // The slug's long axis (its mesh's y) lies along the flight line.
            EXPECT_GT(std::abs(glm::dot(slug->transform().up(), b->transform().forward())), 0.95f);
            ++framesSeen;
            const Transform& cam = camObj->transform();
            Vec3 toZombie =
                normalized(shot.zombie->transform().position() + Vec3(0, 0.7f, 0) - cam.position());
            if (glm::dot(cam.forward(), toZombie) > std::cos(glm::radians(30.0f))) ++framesInView;
        }
        ASSERT_GT(framesSeen, 10);
        EXPECT_GT(framesInView, framesSeen * 9 / 10) << "the zombie stays in the middle of the view";
        EXPECT_TRUE(shot.zombie->get<EnemyDamage>()->dead());
    }
}

// Eight pellets on the last zombie make one kill bullet, not eight.
TEST(KillShotScenario, AShotgunBlastOnTheLastZombieSendsOneKillBullet) {
    LastZombieShot shot({0, 0, -1}, 3);  // gun 3: the pump shotgun
    ASSERT_TRUE(shot.ready());
    auto* arsenal = shot.fx.e().findObjectOfType<PlayerArsenal>();
    ASSERT_NE(arsenal, nullptr);
    ASSERT_EQ(arsenal->currentWeapon, 5) << "the shotgun is in hand";
    shot.fire();
    ASSERT_TRUE(GameManager::Instance().isBulletFired);
    int most = 0;
    for (int i = 0; i < 60 * 20 && shot.flying(); ++i) {
        most = std::max(most, BulletSlowMotion::liveCount(shot.fx.e()));
        shot.fx.stepFrames(1);
    }
    EXPECT_EQ(most, 1);
    EXPECT_TRUE(shot.zombie->get<EnemyDamage>()->dead());
}

// Bitten to death while a kill bullet flies: when the bullet camera closes, the HUD stays under
// the fail dialog instead of coming back over it.
TEST(KillShotScenario, TheHudDoesNotComeBackOverTheFailDialog) {
    LastZombieShot shot;
    ASSERT_TRUE(shot.ready());
    GameManager::Instance().enemiesDied = 0;  // not the last one: a head shot
    shot.aimHeight = 1.62f;
    shot.fire();
    ASSERT_TRUE(GameManager::Instance().isBulletFired);
    shot.fx.stepFrames(5);
    auto* fpp = shot.player->get<FirstPersonPlayer>();
    ASSERT_NE(fpp, nullptr);
    fpp->applyDamage(10000, false);
    for (int i = 0; i < 60 * 20 && shot.flying(); ++i) shot.fx.stepFrames(1);
    shot.fx.stepSeconds(8);  // the bullet camera closes, the fail dialog comes up
    GamePlay* gp = GamePlay::instance.get();
    ASSERT_NE(gp, nullptr);
    ASSERT_TRUE(gp->LevelFailedDG.get() && gp->LevelFailedDG->activeInHierarchy());
    EXPECT_FALSE(gp->GamePlayUiMain->activeSelf()) << "the HUD stays hidden under the fail dialog";
}

// A level left while a kill bullet flew (restart or menu from the pause dialog) leaves the
// process-wide flag set; the next level of either campaign starts with it clear, or its win
// would wait for a bullet that no longer exists.
TEST(KillShotScenario, EveryLevelStartsWithNoKillBulletInFlight) {
    for (const char* scene : {"GamePlay", "GamePlay NightMode"}) {
        SCOPED_TRACE(scene);
        test::EngineFixture fx;
        test::installWholeGame(fx.e());
        GameManager::Instance().isBulletFired = true;
        GameManager::Instance().isTPdisplaying = true;
        ASSERT_TRUE(fx.e().service<SceneManager>()->loadSceneNow(scene));
        EXPECT_FALSE(GameManager::Instance().isBulletFired);
        EXPECT_FALSE(GameManager::Instance().isTPdisplaying);
    }
}
