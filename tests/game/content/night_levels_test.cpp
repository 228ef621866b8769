#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "game/camera/camera_animation.h"
#include "game/environment/rain_direction.h"
#include "game/environment/rain_shelter.h"
#include "game/environment/shatter_handler.h"
#include "game/level/cut_scene.h"
#include "game/level/game_play_night_mode.h"
#include "game/level/type_writer_effects.h"
#include "game/objectives/ground_detection.h"
#include "game/objectives/pumpkins.h"
#include "game/objectives/trains_controller.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/enemy_damage.h"
#include "platform/kit/look_controller.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

using namespace gs;
using namespace gs::test;

namespace {

constexpr int kNightLevels = 9;

// The shipped night scene on a headless engine, opened at one level.
struct NightLevel {
    explicit NightLevel(int n, float frameTime = 1.0f / 60.0f) : fx(frameTime), level(n) {
        Engine& e = fx.e();
        installWholeGame(e);
        e.service<SettingsStore>()->setInt(keys::SelectedLevelNM, n);
        GameManager::Instance().nightMode = true;
        loaded = e.service<SceneManager>()->loadSceneNow("GamePlay NightMode");
        gp = GamePlayNightMode::instance.get();
    }
    GameObject* find(const std::string& path) { return fx.e().find(path); }
    std::string root() const { return "Levels/Level" + std::to_string(level); }
    const LevelsDetaile& record() const { return gp->GPLevels[static_cast<std::size_t>(level)]; }
    GameObject& player() { return *gp->Player.get(); }
    // What the briefing's SKIP button does.
    void skipBriefing() {
        GameObject* skip = find("Canvas/ObjectivePanel/SkipButton");
        ASSERT_NE(skip, nullptr);
        skip->get<Button>()->onClick.invoke();
    }
    void stepUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / fx.frameTime()) && !done(); ++i) fx.stepFrames(1);
    }
    std::vector<EnemyAgent*> liveZombies() {
        std::vector<EnemyAgent*> out;
        for (EnemyAgent* z : record().enemy->getAllInChildren<EnemyAgent>())
            if (!z->dead()) out.push_back(z);
        return out;
    }
    // Stands the player a few steps in front of a zombie, in its view.
    void standBefore(const EnemyAgent& z, float metres = 4) {
        Vec3 ahead = z.transform().forward();
        ahead.y = 0;
        Vec3 p = z.transform().position() + normalized(ahead) * metres;
        player().transform().setPosition({p.x, z.transform().position().y + 1.05f, p.z});
    }
    float flatDistance(const GameObject& a, const GameObject& b) {
        Vec3 d = a.transform().position() - b.transform().position();
        d.y = 0;
        return length(d);
    }

    EngineFixture fx;
    int level;
    bool loaded = false;
    GamePlayNightMode* gp = nullptr;
};

}  // namespace

// Every night level opens behind its briefing with its own intro camera, plays once skipped, keeps
// its zombies inside walls they cannot leave, and its zombies hunt a player who walks up to them.
TEST(NightLevels, EachStartsAndItsZombiesHuntThePlayer) {
    for (int n = 0; n < kNightLevels; ++n) {
        SCOPED_TRACE("night level " + std::to_string(n));
        NightLevel s(n);
        ASSERT_TRUE(s.loaded) << (s.fx.log().empty() ? "" : s.fx.log().back());
        ASSERT_NE(s.gp, nullptr);
        s.fx.stepFrames(30);
        EXPECT_EQ(GameManager::Instance().CurrentLevelNumber, n);
        for (int other = 0; other < kNightLevels; ++other)
            EXPECT_EQ(s.gp->GPLevels[static_cast<std::size_t>(other)].level->activeSelf(), other == n);
        ASSERT_TRUE(s.record().CutScenes && s.record().CutScenes->activeInHierarchy()) << "intro plays";
        auto* intro = s.record().CutScenes->getInChildren<CameraAnimation>();
        ASSERT_NE(intro, nullptr);
        EXPECT_FALSE(intro->followObjects.empty());
        EXPECT_FALSE(s.gp->gamestarted) << "the briefing is still typing";

        s.skipBriefing();
        s.fx.stepSeconds(2);
        EXPECT_TRUE(s.gp->gamestarted);
        EXPECT_FALSE(s.record().CutScenes->activeSelf());
        auto* briefing = s.gp->ObjectivePanel->get<TypeWriterEffects>();
        ASSERT_TRUE(briefing && briefing->weaponcamera2);
        EXPECT_TRUE(briefing->weaponcamera2->enabled()) << "the gun is drawn again after a skip";
        EXPECT_TRUE(s.record().enemy->activeInHierarchy());
        EXPECT_GT(s.player().transform().position().y, 0.5f) << "the player stands on the floor";
        EXPECT_GE(s.record().enemy->getAllInChildren<EnemyDamage>(true).size(),
                  static_cast<std::size_t>(GamePlayNightMode::storyEnemies(n)));

        // The walls close the level: every zombie can reach the start, nobody can reach outside.
        auto* nav = s.fx.e().service<NavMesh>();
        ASSERT_TRUE(nav && nav->refresh());
        Vec3 start = s.gp->PlayerPos[static_cast<std::size_t>(n)]->transform().position();
        std::vector<Vec3> corners;
        for (EnemyAgent* z : s.liveZombies()) {
            bool complete = false;
            EXPECT_TRUE(nav->findPath(z->transform().position(), start, corners, &complete) && complete)
                << z->gameObject().path() << " cannot reach the player";
        }
        bool outside = true;
        nav->findPath(start, {29, 0, 49}, corners, &outside);
        EXPECT_FALSE(outside) << "a way out of the level";

        // Walk up to the nearest zombie: it hunts and closes in.
        auto zombies = s.liveZombies();
        ASSERT_FALSE(zombies.empty());
        EnemyAgent* nearest = zombies.front();
        for (EnemyAgent* z : zombies)
            if (s.flatDistance(z->gameObject(), s.player()) <
                s.flatDistance(nearest->gameObject(), s.player()))
                nearest = z;
        s.standBefore(*nearest);
        s.fx.stepSeconds(2);
        EXPECT_TRUE(nearest->hunting()) << nearest->gameObject().path();
        EXPECT_EQ(nearest->target(), &s.player());
        EXPECT_LT(s.flatDistance(nearest->gameObject(), s.player()), 2.5f) << "it closes in";
    }
}

// The farm's lanterns come out at 60, 105, 135, 150 and 165 s, each on its own spot, and no more.
TEST(NightLevels, PumpkinFarmLightsItsLanternsOnTheSchedule) {
    NightLevel s(3, 0.05f);
    ASSERT_TRUE(s.loaded);
    auto* patch = s.find("Levels/Level3/PumpkinPatch")->get<Pumpkins>();
    ASSERT_NE(patch, nullptr);
    auto placed = [&] {
        std::vector<GameObject*> out;
        s.fx.scene().forEach([&](GameObject* o) {
            if (o->compareTag("Pumpkin") && o->activeInHierarchy()) out.push_back(o);
        });
        return out;
    };
    s.fx.stepFrames(1);
    s.skipBriefing();
    const float due[] = {60, 105, 135, 150, 165};
    double now = s.fx.frameTime();
    for (std::size_t i = 0; i < std::size(due); ++i) {
        SCOPED_TRACE("pumpkin " + std::to_string(i));
        s.fx.stepSeconds(due[i] - 0.5 - now);
        EXPECT_EQ(placed().size(), i);
        s.fx.stepSeconds(1);
        now = due[i] + 0.5;
        auto out = placed();
        ASSERT_EQ(out.size(), i + 1);
        Vec3 spot = patch->Positions[i]->transform().position();
        bool onSpot = false;
        for (GameObject* p : out) onSpot |= length(p->transform().position() - spot) < 0.01f;
        EXPECT_TRUE(onSpot);
    }
    s.fx.stepSeconds(60);
    EXPECT_EQ(placed().size(), 5u);
    EXPECT_TRUE(s.gp->gamestarted) << "the level is still being played";
}

// The fairground's parachuters come down on its "Ground" plaza, turn into zombies of the level
// and hunt the player.
TEST(NightLevels, FairgroundParachutersLandOnThePlazaAndHunt) {
    NightLevel s(4, 1.0f / 30.0f);
    ASSERT_TRUE(s.loaded);
    auto chutes = s.record().enemy->getAllInChildren<GroundDetection>(true);
    ASSERT_GE(chutes.size(), 1u);
    std::vector<Ref<GameObject>> live;
    for (GroundDetection* c : chutes) live.push_back(c->InsTentiateAble);
    s.fx.stepFrames(1);
    s.skipBriefing();
    s.stepUntil(
        [&] {
            for (auto& z : live)
                if (!z->activeInHierarchy()) return false;
            return true;
        },
        40);
    auto* world = s.fx.e().service<PhysicsWorld>();
    for (auto& ref : live) {
        GameObject* z = ref.get();
        ASSERT_NE(z, nullptr);
        SCOPED_TRACE(z->path());
        EXPECT_TRUE(z->activeInHierarchy()) << "landed";
        EXPECT_EQ(z->parent(), s.record().enemy.get());
        Vec3 p = z->transform().position();
        EXPECT_LT(p.y, 1.1f);
        auto floor = world->raycast(p + Vec3(0, 0.2f, 0), {0, -1, 0}, 3, kAllLayers, QueryTriggers::Ignore);
        ASSERT_TRUE(floor);
        EXPECT_TRUE(floor->object().compareTag("Ground")) << floor->object().path();
    }
    s.fx.stepSeconds(1.5);
    EXPECT_TRUE(s.record().enemy->getAllInChildren<GroundDetection>(true).empty()) << "the rigs are gone";

    auto* landed = live.front()->get<EnemyAgent>();
    ASSERT_NE(landed, nullptr);
    s.standBefore(*landed);
    s.fx.stepSeconds(2);
    EXPECT_TRUE(landed->hunting());
    EXPECT_LT(s.flatDistance(landed->gameObject(), s.player()), 2.5f);
}

// The rail yard's trains stand for 10 s and are gone for 5, over and over; while gone the
// track is open.
TEST(NightLevels, RailYardTrainsPassInTheirRhythm) {
    NightLevel s(1, 0.05f);
    ASSERT_TRUE(s.loaded);
    auto* trains = s.find("Levels/Level1/Trains")->get<TrainsController>();
    ASSERT_NE(trains, nullptr);
    ASSERT_GE(trains->objects.size(), 1u);
    GameObject& train = *trains->objects.front().get();
    auto* world = s.fx.e().service<PhysicsWorld>();
    Vec3 side = train.transform().position() + Vec3(-4, 1.5f, 0);
    auto blocked = [&] {
        auto hit = world->raycast(side, {1, 0, 0}, 8, kAllLayers, QueryTriggers::Ignore);
        return hit && (&hit->object() == &train || hit->object().isChildOf(train));
    };
    s.skipBriefing();
    struct Sample {
        double at;
        bool standing;
    };
    const Sample samples[] = {{1, true},    {9.5, true},  {10.5, false}, {14.5, false},
                              {15.5, true}, {24.5, true}, {25.5, false}, {30.5, true}};
    double now = 0;
    for (const Sample& c : samples) {
        s.fx.stepSeconds(c.at - now);
        now = c.at;
        SCOPED_TRACE("at " + std::to_string(c.at) + " s");
        for (auto& t : trains->objects) EXPECT_EQ(t->activeSelf(), c.standing);
        EXPECT_EQ(blocked(), c.standing);
    }
}

// Every bomb mission of the campaign: the kills lead to the bomb, the bomb to its spot, the
// planting to the blast and the blast to the completed level.
TEST(NightLevels, EveryBombMissionEndsInTheBlast) {
    int missions = 0;
    for (int n = 0; n < kNightLevels; ++n) {
        NightLevel s(n, 1.0f / 30.0f);
        ASSERT_TRUE(s.loaded);
        if (!s.record().pickBombScene) continue;
        ++missions;
        SCOPED_TRACE("night level " + std::to_string(n));
        const LevelsDetaile& l = s.record();
        ASSERT_TRUE(l.bombPlantScene && l.LevelEndBlastScene);
        s.fx.stepFrames(1);
        s.skipBriefing();
        s.fx.stepFrames(2);
        // Both the bomb and its spot can be walked to from the start.
        auto* nav = s.fx.e().service<NavMesh>();
        ASSERT_TRUE(nav && nav->refresh());
        Vec3 start = s.gp->PlayerPos[static_cast<std::size_t>(n)]->transform().position();
        std::vector<Vec3> corners;
        for (const char* goal : {"/PickBombScene/Bomb", "/BombPlantScene/PlantSpot"}) {
            bool complete = false;
            GameObject* g = s.find(s.root() + goal);
            ASSERT_NE(g, nullptr) << goal;
            EXPECT_TRUE(nav->findPath(start, g->transform().position(), corners, &complete) && complete)
                << goal;
        }
        for (EnemyDamage* z : l.enemy->getAllInChildren<EnemyDamage>()) {
            z->ApplyDamage(1000);
            s.fx.stepFrames(2);
        }
        s.stepUntil([&] { return l.pickBombScene->activeSelf(); }, 20);
        ASSERT_TRUE(l.pickBombScene->activeSelf());
        GameObject& bomb = *l.pickBombScene->child(0);
        s.player().transform().setPosition(bomb.transform().position() + Vec3(0, 0.5f, 0));
        s.fx.stepFrames(5);
        EXPECT_FALSE(bomb.activeSelf()) << "picked up";
        s.stepUntil([&] { return l.bombPlantScene->activeSelf(); }, 20);
        ASSERT_TRUE(l.bombPlantScene->activeSelf());
        GameObject* spot = s.find(s.root() + "/BombPlantScene/PlantSpot");
        ASSERT_NE(spot, nullptr);
        s.player().transform().setPosition(spot->transform().position() + Vec3(0, 0.5f, 0));
        s.fx.stepFrames(5);
        EXPECT_TRUE(s.find(s.root() + "/BombPlantScene/PlantedBomb")->activeSelf());
        EXPECT_FALSE(s.gp->bombPickedText->gameObject().activeSelf()) << "the pick-up notice went away";
        // The panel waits for its button; the bar fills once it is pressed.
        s.fx.stepSeconds(2);
        EXPECT_FALSE(l.LevelEndBlastScene->activeSelf()) << "nothing happens before the button";
        GameObject* plant = s.find("Canvas/BombPanel/PlantButton");
        ASSERT_TRUE(plant && plant->activeInHierarchy()) << "the bomb panel has its action button";
        plant->get<Button>()->onClick.invoke();
        s.stepUntil([&] { return l.LevelEndBlastScene->activeSelf(); }, 10);
        ASSERT_TRUE(l.LevelEndBlastScene->activeSelf());
        // The blast whites the screen out for a moment and the radio call comes in.
        GameObject* flash = s.find("Canvas/BlastFlash");
        ASSERT_NE(flash, nullptr);
        EXPECT_TRUE(flash->activeInHierarchy()) << "the blast flashes";
        auto* radio = l.LevelEndBlastScene->get<cutScene>();
        ASSERT_NE(radio, nullptr);
        EXPECT_TRUE(radio->ab) << "the radio call plays";
        // The player is put away for the blast: a camera of the blast scene shows it.
        s.fx.stepSeconds(1.5f);
        ASSERT_FALSE(s.player().activeInHierarchy());
        EXPECT_FALSE(flash->activeSelf()) << "the flash is gone";
        GameObject* blast = s.find(s.root() + "/BlastScene/Blast");
        ASSERT_NE(blast, nullptr);
        int watching = 0;
        for (Camera* cam : s.fx.e().findObjectsOfType<Camera>()) {
            if (!cam->enabled() || !cam->gameObject().activeInHierarchy() || cam->targetTexture) continue;
            const Transform& t = cam->transform();
            Vec3 to = normalized(blast->transform().position() - t.position());
            if (glm::dot(t.forward(), to) > std::cos(glm::radians(cam->fieldOfView * 0.4f))) ++watching;
        }
        EXPECT_GE(watching, 1) << "the blast is seen through a camera, not on black";
        auto shatters = l.LevelEndBlastScene->getAllInChildren<ShatterHandler>();
        EXPECT_FALSE(shatters.empty());
        for (ShatterHandler* shatter : shatters)
            for (auto& o : shatter->objectsToExplode)
                EXPECT_TRUE(o && !o->activeSelf()) << "what the bomb was for is blown apart";
        s.stepUntil([&] { return s.gp->LevelCompleteDG->activeSelf(); }, 10);
        EXPECT_TRUE(s.gp->LevelCompleteDG->activeSelf());
    }
    EXPECT_GE(missions, 2);
}

// The rain is around whatever is on screen: the intro camera's view during the briefing, the
// player afterwards, whichever way the player looks; its slant eases from straight down during
// the briefing to the storm's angle once play starts.
TEST(NightLevels, RainFallsAroundTheViewAndSlantsOncePlayStarts) {
    for (int n : {0, 2, 5}) {
        SCOPED_TRACE("night level " + std::to_string(n));
        NightLevel s(n);
        ASSERT_TRUE(s.loaded);
        s.fx.stepFrames(1);
        GameObject* rain = s.find("RainEffects");
        ASSERT_TRUE(rain && rain->activeInHierarchy());
        GameObject* intro = s.find(s.root() + "/Intro/IntroCamera");
        ASSERT_NE(intro, nullptr);
        auto* shelter = s.fx.e().findObjectOfType<RainShelter>();
        ASSERT_TRUE(shelter && shelter->rainDirection.get());
        auto* direction = shelter->rainDirection->get<RainDirection>();
        ASSERT_NE(direction, nullptr) << "the rain's direction is driven";
        // Every sheet of rain in front of a view, within a few steps of it.
        auto sheetsInView = [&](const Transform& eye) {
            int seen = 0;
            for (auto* r : rain->getAllInChildren<MeshRenderer>()) {
                Vec3 to = r->transform().position() - eye.position();
                to.y = 0;
                Vec3 ahead = eye.forward();
                ahead.y = 0;
                if (length(to) < 12 && glm::dot(normalized(to), normalized(ahead)) > 0.5f) ++seen;
            }
            return seen;
        };
        s.fx.stepSeconds(2);
        EXPECT_GE(sheetsInView(intro->transform()), 1) << "rain before the intro camera during the briefing";
        EXPECT_NEAR(direction->currentAngle, 90, 1) << "straight down while briefed";

        s.skipBriefing();
        s.fx.stepSeconds(2);
        auto* look = s.fx.e().findObjectOfType<LookController>();
        ASSERT_NE(look, nullptr);
        for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
            look->setAngles(yaw, 0);
            s.fx.stepFrames(2);
            EXPECT_GE(sheetsInView(look->transform()), 1) << "rain ahead looking at " << yaw;
        }
        EXPECT_LT(direction->currentAngle, 70) << "the storm slants the rain in play";
        GameObject* drops = s.find("RainEffects/Direction/Rain");
        ASSERT_NE(drops, nullptr);
        EXPECT_GT(drops->transform().forward().y, -0.95f) << "and the drops fly slanted";
    }
}

// The scene checker reads mesh names as plain text: a model that is missing or broken would only
// show as a gap in the level, so every mesh the night levels draw is loaded here.
TEST(NightLevels, EveryMeshTheyDrawLoads) {
    NightLevel s(0);
    ASSERT_TRUE(s.loaded);
    std::vector<MeshRenderer*> drawn;
    s.fx.scene().forEach([&](GameObject* o) {
        if (auto* r = o->get<MeshRenderer>()) drawn.push_back(r);
    });
    // The farm's lanterns are templates, outside the scene until they are placed.
    for (auto& t : s.find("Levels/Level3/PumpkinPatch")->get<Pumpkins>()->pumpkins)
        for (MeshRenderer* r : t->getAllInChildren<MeshRenderer>(true)) drawn.push_back(r);
    std::size_t models = 0;
    for (MeshRenderer* r : drawn) {
        std::string error;
        EXPECT_NE(MeshLibrary::global().model(r->mesh, &error), nullptr)
            << r->gameObject().path() << ": " << error;
        models += r->mesh.rfind("Night", 0) == 0;
    }
    EXPECT_GT(models, 0u);
}
