// Zombies on the shipped levels find their way: round a rack and through the narrow gap between
// a container and the warehouse wall, and a horde closing on the player spreads round him
// instead of piling up.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "game/level/game_play.h"
#include "game/state/stored_keys.h"
#include "platform/kit/enemy_agent.h"
#include "platform/kit/first_person_player.h"
#include "platform/nav/nav.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui_script.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/game_fixture.h"

using namespace gs;

namespace {

// The warehouse (day level 2) in play, its briefing skipped, the player unhurt by bites.
struct Warehouse {
    Warehouse() : fx(1.0f / 60.0f) {
        test::installWholeGame(fx.e());
        fx.e().service<SettingsStore>()->setInt(keys::SelectedLevel, 2);
        fx.e().service<SceneManager>()->loadSceneNow("GamePlay");
        player = fx.e().findWithTag("Player");
        fx.stepSeconds(0.5);
        click(fx.e(), "Canvas/ObjectivePanel/SkipButton");
        fx.stepFrames(2);
        if (player)
            if (auto* fps = player->get<FirstPersonPlayer>()) fps->hitPoints = fps->maximumHitPoints = 1e6f;
        zombies = fx.e().find("Levels/Level2/Zombies");
    }
    void standPlayer(Vec3 p) {
        player->transform().setPosition({p.x, 1.05f, p.z});
        fx.stepFrames(2);
    }
    // Copies of the shipped zombie, awake and hunting.
    EnemyAgent& spawnZombie(Vec3 at) {
        GameObject& prefab = fx.e().service<Resources>()->prefab("prefabs/actors/zombie.json");
        GameObject& z = fx.e().instantiate(prefab, at, Quat{1, 0, 0, 0}, zombies);
        auto* brain = z.get<EnemyAgent>();
        brain->ActiveEnemy();
        return *brain;
    }
    // The level's own zombies stand aside, so each case has the floor to itself.
    void clearLevel() {
        for (EnemyAgent* a : zombies->getAllInChildren<EnemyAgent>()) a->gameObject().setActive(false);
        fx.stepFrames(1);
    }
    test::EngineFixture fx;
    GameObject* player = nullptr;
    GameObject* zombies = nullptr;
};

float flatGap(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

TEST(LevelNavigation, AZombieGoesRoundARackAndThroughTheGapBesideAContainer) {
    // The warehouse's racks stand 4 m tall and 6 m long; its west container leaves a gap of 1.25 m
    // to the wall, less than two zombies side by side.
    struct Case {
        const char* name;
        Vec3 from, player;
        bool (*passedThrough)(Vec3);
        bool (*inside)(Vec3);  // ground that is solid
    };
    const Case cases[] = {
        {"round the rack",
         {-10.6f, 0, 6},
         {-7.2f, 0, 6},
         [](Vec3 p) { return p.z < 3 || p.z > 9; },
         [](Vec3 p) { return std::abs(p.x + 9) < 0.6f && std::abs(p.z - 6) < 3; }},
        {"through the gap",
         {-15, 0, -7},
         {-14.8f, 0, 5},
         [](Vec3 p) { return p.x < -14.25f && p.z > -5.5f && p.z < -0.5f; },
         [](Vec3 p) { return std::abs(p.x + 13) < 1.25f && std::abs(p.z + 3) < 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Warehouse w;
        ASSERT_TRUE(w.player && w.zombies);
        w.clearLevel();
        w.standPlayer(c.player);
        EnemyAgent& z = w.spawnZombie(c.from);
        bool passed = false, clipped = false;
        for (int i = 0; i < 60 * 20 && flatGap(z.transform().position(), c.player) > 2.0f; ++i) {
            w.fx.stepFrames(1);
            Vec3 p = z.transform().position();
            passed |= c.passedThrough(p);
            clipped |= c.inside(p);
        }
        EXPECT_LE(flatGap(z.transform().position(), c.player), 2.0f) << "it reached the player";
        EXPECT_TRUE(passed) << "by the way round";
        EXPECT_FALSE(clipped) << "never through solid ground";
    }
}

TEST(LevelNavigation, TwentyZombiesConvergingOnThePlayerEndApart) {
    Warehouse w;
    ASSERT_TRUE(w.player && w.zombies);
    w.clearLevel();
    const Vec3 centre{0, 0, 2};
    w.standPlayer(centre);
    std::vector<EnemyAgent*> horde;
    for (int i = 0; i < 20; ++i) {
        // Two packs from the north, where they must squeeze between the crates and the racks.
        float x = -4.0f + static_cast<float>(i % 5) * 2.0f, z = 18.0f + static_cast<float>(i / 5) * 1.5f;
        horde.push_back(&w.spawnZombie({x, 0, z}));
    }
    w.fx.stepSeconds(30);
    std::set<int> sides;
    int biting = 0;
    for (std::size_t i = 0; i < horde.size(); ++i) {
        Vec3 a = horde[i]->transform().position();
        // The ring round the player holds a few; the rest wait behind them.
        EXPECT_LT(flatGap(a, centre), 6.0f) << "zombie " << i << " came for the player";
        biting += horde[i]->mode() == EnemyAgent::Mode::Attack;
        sides.insert(
            static_cast<int>(std::floor((std::atan2(a.z - centre.z, a.x - centre.x) + 3.1416f) / 0.7854f)));
        auto* ai = horde[i]->gameObject().get<NavMeshAgent>();
        for (std::size_t j = i + 1; j < horde.size(); ++j) {
            auto* aj = horde[j]->gameObject().get<NavMeshAgent>();
            EXPECT_GE(flatGap(a, horde[j]->transform().position()), ai->radius + aj->radius)
                << "zombies " << i << " and " << j << " stand in each other";
        }
    }
    EXPECT_GE(biting, 8) << "a ring of them reaches the player";
    EXPECT_GE(sides.size(), 6u) << "they surround the player instead of queueing on one side";
}
