// Every numeric field of the weapons and the actors authored at 0, -1 and 1e9 (the set-up clamps
// take out-of-range values to their bounds), with the bot playing day level 0: each run ends
// with the game still running, never a crash or a hang.
#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/scene/scene_manager.h"
#include "tests/campaign/bot_game.h"

using namespace gs;
using namespace gs::test;

namespace {

// Sets every int and float field of every component of `className` in `scene`.
int author(Scene& scene, const std::string& className, double value) {
    int set = 0;
    scene.forEach([&](GameObject* o) {
        for (auto& c : o->components()) {
            const ClassInfo* info = c->classInfo();
            if (!info || !info->isA(className)) continue;
            for (const FieldInfo& f : info->fields) {
                const std::string type = f.codec->typeName();
                void* at = f.address(c.get());
                if (type == "int") {
                    *static_cast<int*>(at) = static_cast<int>(value);
                } else if (type == "float") {
                    *static_cast<float*>(at) = static_cast<float>(value);
                } else {
                    continue;
                }
                ++set;
            }
        }
    });
    return set;
}

}  // namespace

TEST(AuthoredExtremes, EveryWeaponAndActorFieldAtItsLimitsKeepsTheLevelRunning) {
    const char* classes[] = {"WeaponBehavior", "FirstPersonPlayer", "PlayerMotor",
                             "LookController", "PlayerArsenal",     "EnemyAgent",
                             "EnemyDamage",    "NavMeshAgent",      "HitZone"};
    for (const char* className : classes) {
        for (double value : {0.0, -1.0, 1e9}) {
            SCOPED_TRACE(std::string(className) + " = " + std::to_string(value));
            BotOptions options;
            options.level = 0;
            options.restarts = 0;
            BotGame g(options);
            int fields = 0;
            g.fx.e().service<SceneManager>()->beforeActivation = [&](Scene& scene) {
                if (scene.name() == "GamePlay") fields += author(scene, className, value);
            };
            long startedAt = -1;
            g.run(
                60L * 60 * 10, [&] { return startedAt >= 0 && g.frames - startedAt > 60 * 20; },
                [&] {
                    if (startedAt < 0 && GameManager::Instance().CurrentLevelNumber == 0 &&
                        g.fx.e().service<SceneManager>()->activeSceneName() == "GamePlay")
                        startedAt = g.frames;
                });
            EXPECT_GT(fields, 0) << "the level has " << className << " fields to set";
            EXPECT_GE(startedAt, 0) << "the level was reached";
            EXPECT_GE(g.fx.e().frame(), startedAt);
        }
    }
}
