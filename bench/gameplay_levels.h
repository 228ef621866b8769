#pragma once
// The shipped gameplay scenes on a headless engine with the whole game, and the heaviest level
// among them, for the benchmarks that play a level.
#include <functional>
#include <memory>

#include "game/level/level_controller.h"
#include "game/register_game.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/core/reflect.h"
#include "platform/kit/enemy_damage.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace gs::bench {

struct SceneChoice {
    const char* scene;
    const char* levelKey;
    bool night;
};
inline constexpr SceneChoice kScenes[] = {
    {"GamePlay", keys::SelectedLevel, false},
    {"GamePlay NightMode", keys::SelectedLevelNM, true},
};

// `first` installs subsystems of its own ahead of the engine's modules (they run first in
// every phase of the frame).
inline std::unique_ptr<Engine> wholeGame(const std::function<void(Engine&)>& first = {}) {
    GameManager::resetForTests();
    EngineOptions o;
    o.echoLog = false;
    auto engine = std::make_unique<Engine>(o);
    if (first) first(*engine);
    registerPlatformClasses();
    registerGameClasses(Registry::global());
    installPlatform(*engine, PlatformOptions{});
    installStore(*engine, openMemoryStore());
    installScene(*engine, GS_ASSETS_DIR, true);
    return engine;
}

inline LevelController* loadLevel(Engine& engine, const SceneChoice& choice, int level) {
    engine.service<SettingsStore>()->setInt(choice.levelKey, level);
    GameManager::Instance().nightMode = choice.night;
    if (!engine.service<SceneManager>()->loadSceneNow(choice.scene)) return nullptr;
    return engine.findObjectOfType<LevelController>();
}

// The level with the most zombies across both gameplay scenes, found once from the shipped files
// (the content changes; the benchmark follows it).
struct Heaviest {
    SceneChoice choice = kScenes[0];
    int level = 0;
    int zombies = -1;
};
inline const Heaviest& heaviest() {
    static Heaviest h = [] {
        Heaviest best;
        for (const SceneChoice& c : kScenes) {
            auto engine = wholeGame();
            LevelController* lc = loadLevel(*engine, c, 0);
            if (!lc) continue;
            for (std::size_t i = 0; i < lc->GPLevels.size(); ++i) {
                GameObject* enemies = lc->GPLevels[i].enemy.get();
                int n = enemies ? static_cast<int>(enemies->getAllInChildren<EnemyDamage>(true).size()) : 0;
                if (n > best.zombies) best = {c, static_cast<int>(i), n};
            }
        }
        return best;
    }();
    return h;
}

}  // namespace gs::bench
